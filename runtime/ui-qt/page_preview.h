#pragma once
// The preview of a report's pages (SVG drawings, one per page), on the GUI thread: one page at a
// time in a scrolled view, "&Anterior" and "&Siguiente" (also Page Up and Page Down) and the
// page number to move through them, a zoom ("Ancho de página", or a percentage of the pages' own
// size), "&Imprimir" and "&Cerrar". A page that cannot be drawn says so in its place.
//
// It opens without waiting (never a nested event loop) and answers through its callback, once:
// true when the person chose to print, false when the preview was closed otherwise. It deletes
// itself once closed.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ui/desktop.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace zev {

class PageView;

class PagePreviewDialog : public QDialog {
public:
    // Page paths are absolute.
    PagePreviewDialog(const PagePreview& preview, QWidget* parent);
    ~PagePreviewDialog() override;

    int page() const { return page_; }  // 1-based
    // The zoom in percent, 0 for the page's width.
    int zoom() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeButtons(int zoom);
    void showPage(int page);
    void fit();

    std::vector<std::string> files_;
    int page_ = 0;
    PageView* view_;
    QScrollArea* scroll_;
    QSpinBox* number_ = nullptr;
    QLabel* count_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
};

QDialog* openPagePreview(const PagePreview& preview, QWidget* parent,
                         std::function<void(bool)> answer);

}  // namespace zev
