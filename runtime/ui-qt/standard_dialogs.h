#pragma once
// The dialogs a procedure asks the user through: a file name, the printer set-up, a font. Each
// opens without blocking (window-modal over `parent` when there is one) and answers through its
// callback once closed; a cancelled dialog answers nullopt or false. Each returns the dialog,
// which deletes itself once closed.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "runtime/ui/desktop.h"

class QPrinter;
class QWidget;

namespace zev {

// Opens `dialog` without waiting, deleted once closed; its finished signal calls
// `answer(dialog, accepted)`: the GUI thread never waits.
template <typename Dialog, typename Answer>
QDialog* openAndAnswer(Dialog* dialog, Answer answer) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, answer = std::move(answer)](int result) {
                         answer(*dialog, result == QDialog::Accepted);
                     });
    dialog->open();
    return dialog;
}

// `folder` is where the dialog starts, already made absolute by the asking thread. The dialog is
// the toolkit's own (not the system's), so it also works without a desktop session.
QDialog* openFileDialog(const FileDialogRequest& request, const QString& folder, QWidget* parent,
                        std::function<void(std::optional<std::string>)> answer);
// The filters as the file dialog takes them: "Imagenes (*.jpg)", joined by ";;".
QString fileDialogFilters(const std::vector<FileFilter>& filters);
QDialog* openPrinterSetup(QPrinter& printer, QWidget* parent, std::function<void(bool)> answer);
QDialog* openFontDialog(const FontChoice& initial, QWidget* parent,
                        std::function<void(std::optional<FontChoice>)> answer);

}  // namespace zev
