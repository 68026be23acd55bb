/*
 * Puts the desktop on Qt: each call from a procedure thread becomes a task posted through
 * GuiBridge, and the calls that ask wait for a reply, with a fallback value. The tasks reach only
 * GuiSide, which holds the window factory, the printer made on first use and the open dialogs, so
 * closeAll can delete every dialog still open. File names are made absolute on the calling thread
 * before posting, because the current folder belongs to that thread. runWithQtDesktop ties it
 * together: install, run Main under QuitWhenDone, run the event loop, then shutDown and uninstall.
 */
#include "runtime/ui-qt/qt_desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "runtime/core/current_folder.h"
#include "runtime/ui-qt/document_url.h"
#include "runtime/ui-qt/gui_bridge.h"
#include "runtime/ui-qt/message_box_dialog.h"
#include "runtime/ui-qt/page_preview.h"
#include "runtime/ui-qt/page_printing.h"
#include "runtime/ui-qt/popup_menu.h"
#include "runtime/ui-qt/queued_window_peer.h"
#include "runtime/ui-qt/standard_dialogs.h"
#include "runtime/ui-qt/window_factory.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "runtime/ui/window.h"

namespace zev {
namespace {

// How long runWithQtDesktop waits for procedure threads once the event loop ends.
constexpr auto kShutDownLimit = std::chrono::seconds(10);
// How often shutDown sends close-down again while it waits.
constexpr auto kCloseDownAgain = std::chrono::milliseconds(100);

// A file or folder the asking thread names, as the GUI thread must open it: taken from the
// thread's current folder when relative or empty.
std::string absoluteFile(const std::string& name) {
    const std::filesystem::path file(name);
    // With the current folder /a/b, "c/../d.svg" gives /a/b/d.svg and an empty name gives /a/b/.
    return file.is_absolute() ? name : (currentFolder() / file).lexically_normal().string();
}

// Where a dialog starts.
QString startFolder(const std::string& asked) {
    return QString::fromStdString(absoluteFile(asked));
}

std::vector<std::string> absoluteFiles(std::vector<std::string> names) {
    for (std::string& name : names) {
        name = absoluteFile(name);
    }
    return names;
}

// Tahoma only where it is installed; otherwise Qt's default font stays.
void useProgramFont() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::families().contains(tahoma)) {
        QFont font = QApplication::font();
        font.setFamily(tahoma);
        QApplication::setFont(font);
    }
}

// Ends the event loop when the main procedure returns, by a normal return or a failure. Not by
// quit(), which first asks every window to close: ours only pass the question to their procedures.
struct QuitWhenDone {
    QuitWhenDone() = default;
    QuitWhenDone(const QuitWhenDone&) = delete;
    QuitWhenDone& operator=(const QuitWhenDone&) = delete;
    ~QuitWhenDone() {
        // Queued on the application object, so the exit happens in the GUI thread's event loop
        // although this destructor runs on the Main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
};

}  // namespace

struct QtDesktop::GuiSide {
    WindowFactory windows;
    std::unique_ptr<QPrinter> printer;
    std::vector<QPointer<QWidget>> dialogs;  // open until answered

    QWidget* dialogParent() const { return windows.dialogParent(); }
    void opened(QWidget* dialog) {
        // Dialogs deleted since are pruned first; a null dialog, as openPopupMenu gives for an
        // empty menu, is not recorded.
        std::erase_if(dialogs, [](const QPointer<QWidget>& open) { return open.isNull(); });
        if (dialog != nullptr) {
            dialogs.emplace_back(dialog);
        }
    }
    void closeAll() {
        for (const QPointer<QWidget>& dialog : dialogs) {
            // A dialog already gone gives null, and deleting null does nothing.
            delete dialog.data();
        }
        dialogs.clear();
        windows.closeAll();
        printer.reset();
    }

    QPrinter& thePrinter() {
        // Made once and kept, so the choices made in the printer set-up carry over to later print
        // jobs until closeAll drops it.
        if (!printer) {
            printer = std::make_unique<QPrinter>();
        }
        return *printer;
    }
};

QtDesktop::QtDesktop()
    : bridge_(std::make_shared<GuiBridge>()), gui_(std::make_shared<GuiSide>()) {}

QtDesktop::~QtDesktop() = default;

std::shared_ptr<QtDesktop> QtDesktop::install() {
    auto desktop = std::make_shared<QtDesktop>();
    // Each previous handler is kept for uninstall to put back.
    desktop->previousDesktop_ = installDesktop(desktop);
    desktop->previousBoxes_ = installMessageBoxes(desktop);
    desktop->previousCursor_ = setCursorHandler(desktop->cursorHandler());
    desktop->installed_ = true;
    return desktop;
}

// Close-down goes out again while procedures remain, for the windows opened meanwhile.
bool QtDesktop::shutDown(std::chrono::milliseconds limit) {
    // Closing the bridge first stops new work and answers the waiting calls with their fallbacks.
    bridge_->close();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        closeDownOtherThreads();
        // Each round sends close-down and waits up to kCloseDownAgain, so a window opened in the
        // meantime gets the next round's close-down; the loop runs at least once even when the
        // limit is zero.
        if (ui_activity::waitForProcedures(0, kCloseDownAgain)) {
            return true;
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void QtDesktop::uninstall() {
    // A second call, or one without install, does nothing.
    if (!installed_) {
        return;
    }
    bridge_->close();
    installDesktop(previousDesktop_);
    installMessageBoxes(previousBoxes_);
    setCursorHandler(previousCursor_);
    gui_->closeAll();
    // Qt stacks override cursors, so every busy cursor still pushed is popped.
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
    installed_ = false;
}

std::function<void(CursorShape)> QtDesktop::cursorHandler() const {
    return [bridge = bridge_](CursorShape shape) {
        bridge->post([shape] {
            // Busy pushes an override cursor and any other shape pops one, so busy and normal
            // calls must pair.
            if (shape == CursorShape::Busy) {
                QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            } else {
                QGuiApplication::restoreOverrideCursor();
            }
        });
    };
}

// A window opened once the screen is gone closes at once, so its procedure ends.
std::unique_ptr<WindowPeer> QtDesktop::open(const WindowDescription& description,
                                            const std::vector<ControlState>& states,
                                            std::shared_ptr<WindowInput> input) {
    // Once the bridge is closed the input is closed at once so its procedure ends, but a peer is
    // still returned.
    if (bridge_->closed()) {
        input->close();
    }
    return std::make_unique<QueuedWindowPeer>(
        bridge_, [gui = gui_, description, states, input = std::move(input)] {
            return gui->windows.open(description, states, input);
        });
}

unsigned QtDesktop::show(const MessageRequest& request) {
    return bridge_->ask<unsigned>(
        [gui = gui_, request](GuiBridge::Reply<unsigned> reply) {
            gui->opened(openMessageBox(request, gui->dialogParent(), std::move(reply)));
        },
        request.defaultButton);
}

std::optional<std::string> QtDesktop::askFileName(const FileDialogRequest& request) {
    using Answer = std::optional<std::string>;
    return bridge_->ask<Answer>(
        [gui = gui_, request,
         folder = startFolder(request.folder)](GuiBridge::Reply<Answer> reply) {
            gui->opened(openFileDialog(request, folder, gui->dialogParent(), std::move(reply)));
        },
        std::nullopt);
}

bool QtDesktop::askPrinterSetup() {
    return bridge_->ask<bool>(
        [gui = gui_](GuiBridge::Reply<bool> reply) {
            gui->opened(openPrinterSetup(gui->thePrinter(), gui->dialogParent(), std::move(reply)));
        },
        false);
}

std::optional<FontChoice> QtDesktop::askFont(const FontChoice& initial) {
    using Answer = std::optional<FontChoice>;
    return bridge_->ask<Answer>(
        [gui = gui_, initial](GuiBridge::Reply<Answer> reply) {
            gui->opened(openFontDialog(initial, gui->dialogParent(), std::move(reply)));
        },
        std::nullopt);
}

bool QtDesktop::openDocument(const std::string& pathOrUrl) {
    return bridge_->ask<bool>(
        [url = documentUrl(pathOrUrl, currentFolder())](GuiBridge::Reply<bool> reply) {
            reply(QDesktopServices::openUrl(url));
        },
        false);
}

int QtDesktop::askPopup(const std::vector<MenuItem>& items) {
    return bridge_->ask<int>(
        [gui = gui_, items](GuiBridge::Reply<int> reply) {
            gui->opened(openPopupMenu(items, gui->dialogParent(), std::move(reply)));
        },
        0);
}

bool QtDesktop::hasDefaultPrinter() {
    return bridge_->ask<bool>(
        [](GuiBridge::Reply<bool> reply) { reply(!QPrinterInfo::defaultPrinter().isNull()); },
        false);
}

bool QtDesktop::previewPages(const PagePreview& preview) {
    // Nothing to show: false at once, without going to the GUI thread.
    if (preview.pages.empty()) {
        return false;
    }
    PagePreview shown = preview;
    shown.pages = absoluteFiles(preview.pages);
    return bridge_->ask<bool>(
        [gui = gui_, shown](GuiBridge::Reply<bool> reply) {
            gui->opened(openPagePreview(shown, gui->dialogParent(), std::move(reply)));
        },
        false);
}

bool QtDesktop::printPages(const PrintJob& job) {
    PrintJob absolute = job;
    absolute.pages = absoluteFiles(job.pages);
    // An empty PDF name stays empty, which sends the job to the printer.
    if (!job.pdfFile.empty()) {
        absolute.pdfFile = absoluteFile(job.pdfFile);
    }
    return bridge_->ask<bool>(
        [gui = gui_, absolute](GuiBridge::Reply<bool> reply) {
            // Printing runs inside the GUI task itself, and its result is the reply.
            reply(printPageFiles(absolute, gui->thePrinter()));
        },
        false);
}

int runWithQtDesktop(int argc, char** argv, std::function<void()> mainProcedure) {
    QApplication application(argc, argv);
    // Closing the last window must not end the loop; only QuitWhenDone ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    useProgramFont();
    const auto desktop = QtDesktop::install();
    std::string failure;
    const bool started = startProcedure(
        "Main", 0,
        [&mainProcedure] {
            const QuitWhenDone quit;
            mainProcedure();
        },
        &failure);
    if (started) {
        QApplication::exec();
    } else {
        std::fprintf(stderr, "no se pudo iniciar el procedimiento principal: %s\n",
                     failure.c_str());
    }
    // uninstall follows whatever shutDown returns.
    desktop->shutDown(kShutDownLimit);
    desktop->uninstall();
    return started ? 0 : 1;
}

}  // namespace zev
