#pragma once
// The main frame: a main window whose central area holds the windows opened inside it over the
// described background image (scaled to fill), with the menu bar, the toolbar and a status bar.
//
// Menu items without a standard action reach the frame's own input as Press on their id; the
// toolbar's buttons reach the input of the active window inside as Press on theirs. The windows
// inside hear when they become active or stop being so. An inert frame holds its menu and
// toolbar only: the windows inside belong to other procedures.

#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ui-qt/qt_window.h"

class QAction;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace zev {

class FormWindow;
class FrameToolbar;

class FrameWindow : public QtWindow {
public:
    FrameWindow(QMainWindow& window, const WindowDescription& description,
                std::shared_ptr<WindowInput> input);
    ~FrameWindow() override;

    QMdiArea& area() const { return *area_; }
    // A window opened inside the frame.
    void adopt(QMdiSubWindow& sub, FormWindow& child);
    void childToolbarChanged(const FormWindow& child);
    void childClosing(const FormWindow& child);

    void setInert(bool inert) override;
    void setMenuItemDisabled(int item, bool disabled) override;
    void arrange(StandardAction action) override;
    // The inside is the area that holds the windows.
    void setSizeLimits(const SizeLimits& limits) override;
    void resizeInside(Size size) override;
    // The program's font, which the frame's size is counted in.
    FontMeasure measure() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chosen(int id, StandardAction action);
    void pressed(int button) const;
    void subWindowActivated(QMdiSubWindow* sub);
    FormWindow* childIn(const QMdiSubWindow* sub) const;
    void paintBackground();

    QMainWindow& window_;
    QMdiArea* area_;
    std::string background_;
    std::map<int, QAction*> menu_;
    std::unique_ptr<FrameToolbar> toolbar_;
    std::vector<std::pair<QPointer<QMdiSubWindow>, QPointer<FormWindow>>> children_;
    QPointer<FormWindow> active_;
};

}  // namespace zev
