#pragma once
// The program's screen in Qt Widgets: its windows, dialogs, popup menus, message boxes, busy
// cursor, page previews and printing.
//
// The GUI thread (the one that made the QApplication) owns every widget. Procedures call in from
// their own threads and their calls are queued for the GUI thread in order; the calls that
// answer (a message box, a file, printer or font dialog, a popup menu, a page preview) block the
// calling procedure thread, marked as waiting for the user, until the user closes the dialog or
// menu. File names a procedure passes are taken from its thread's current folder.
// The GUI thread never waits and never runs a nested event loop.

#include <chrono>
#include <functional>
#include <memory>

#include "runtime/ui/cursor.h"
#include "runtime/ui/desktop.h"
#include "runtime/ui/message_box.h"

namespace zev {

class GuiBridge;

class QtDesktop : public Desktop, public MessageBoxes {
public:
    // Installs a new Qt desktop as the desktop, the message boxes and the cursor handler of every
    // thread. On the GUI thread, once the QApplication is made.
    static std::shared_ptr<QtDesktop> install();
    // Answers every call still waiting for the screen with its fallback (default button, cancel),
    // sends close-down to every open window and waits up to `limit` for every procedure thread to
    // end; false when some did not. On the GUI thread; the screen takes no more work after it.
    bool shutDown(std::chrono::milliseconds limit);
    // Puts back what install() replaced and closes the windows still open. On the GUI thread.
    void uninstall();

    QtDesktop();
    ~QtDesktop() override;
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    std::unique_ptr<WindowPeer> open(const WindowDescription& description,
                                     const std::vector<ControlState>& states,
                                     std::shared_ptr<WindowInput> input) override;
    std::optional<std::string> askFileName(const FileDialogRequest& request) override;
    bool askPrinterSetup() override;
    std::optional<FontChoice> askFont(const FontChoice& initial) override;
    bool openDocument(const std::string& pathOrUrl) override;
    int askPopup(const std::vector<MenuItem>& items) override;
    bool hasDefaultPrinter() override;
    bool previewPages(const PagePreview& preview) override;
    // Prints on the GUI thread: the screen is busy until the pages are out.
    bool printPages(const PrintJob& job) override;
    unsigned show(const MessageRequest& request) override;

private:
    struct GuiSide;  // what only the GUI thread touches: the windows, the printer

    std::function<void(CursorShape)> cursorHandler() const;

    std::shared_ptr<GuiBridge> bridge_;
    std::shared_ptr<GuiSide> gui_;
    std::shared_ptr<Desktop> previousDesktop_;
    std::shared_ptr<MessageBoxes> previousBoxes_;
    std::function<void(CursorShape)> previousCursor_;
    bool installed_ = false;
};

// The program's start: makes the QApplication (Tahoma as its font where there is one), installs
// the Qt desktop, runs `mainProcedure` on the procedure thread "Main" while the GUI thread runs
// the event loop, and ends the loop when the main procedure returns. Then every other procedure
// is closed down, the desktop uninstalled, and 0 returned (1 when the main procedure could not
// start).
int runWithQtDesktop(int argc, char** argv, std::function<void()> mainProcedure);

}  // namespace zev
