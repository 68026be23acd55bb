/*
 * Builds the file, printer and font dialogs a procedure asks for and hands each to openAndAnswer,
 * which opens it without blocking and calls back once it closes. Each callback turns the closed
 * dialog into the answer's type: the first selected file, whether the set-up was accepted, or the
 * chosen font. A cancelled dialog gives nullopt or false. Strings in the requests are std::string
 * and are converted to QString on the way in and back on the way out.
 */
#include "runtime/ui-qt/standard_dialogs.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace zev {

QString fileDialogFilters(const std::vector<FileFilter>& filters) {
    QStringList parts;
    for (const FileFilter& filter : filters) {
        // Each filter becomes "description (pattern)"; an empty list gives an empty string.
        parts.append(QStringLiteral("%1 (%2)").arg(QString::fromStdString(filter.description),
                                                   QString::fromStdString(filter.pattern)));
    }
    return parts.join(QStringLiteral(";;"));
}

QDialog* openFileDialog(const FileDialogRequest& request, const QString& folder, QWidget* parent,
                        std::function<void(std::optional<std::string>)> answer) {
    auto* dialog = new QFileDialog(parent, QString::fromStdString(request.title), folder,
                                   fileDialogFilters(request.filters));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Saving accepts a name that does not exist yet; opening accepts only an existing file.
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.file.empty()) {
        // The name is taken as given and preselected in the dialog's starting folder.
        dialog->selectFile(QString::fromStdString(request.file));
    }
    return openAndAnswer(
        dialog, [answer = std::move(answer)](const QFileDialog& done, bool accepted) {
            const QStringList chosen = done.selectedFiles();
            // Accepted with nothing selected still answers nullopt. Otherwise only the first
            // selected file is answered.
            answer(accepted && !chosen.isEmpty() ? std::optional(chosen.front().toStdString())
                                                 : std::nullopt);
        });
}

QDialog* openPrinterSetup(QPrinter& printer, QWidget* parent, std::function<void(bool)> answer) {
    // The dialog writes its settings into `printer` through the pointer, so the printer must
    // outlive the dialog.
    return openAndAnswer(
        new QPrintDialog(&printer, parent),
        [answer = std::move(answer)](const QPrintDialog&, bool accepted) { answer(accepted); });
}

QDialog* openFontDialog(const FontChoice& initial, QWidget* parent,
                        std::function<void(std::optional<FontChoice>)> answer) {
    // A size of 0 or less becomes -1, which leaves QFont at its default point size.
    QFont font(QString::fromStdString(initial.family), initial.size > 0 ? initial.size : -1,
               initial.weight, initial.italic);
    auto* dialog = new QFontDialog(font, parent);
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    return openAndAnswer(dialog,
                         [answer = std::move(answer)](const QFontDialog& done, bool accepted) {
                             if (!accepted) {
                                 answer(std::nullopt);
                                 return;
                             }
                             const QFont chosen = done.selectedFont();
                             // pointSize() is -1 for a font given in pixels, and is passed on as
                             // it is.
                             answer(FontChoice{chosen.family().toStdString(), chosen.pointSize(),
                                               chosen.weight(), chosen.italic()});
                         });
}

}  // namespace zev
