#pragma once
// The desktop of the tests: windows without a screen, driven like a person would drive them.
//
// A test starts procedures on their threads, then acts on their windows through HeadlessWindow.
// Every action returns only once every procedure thread waits for the user again (or has
// ended), so what the test reads next is what a person would see. Message boxes take the
// scripted answers first; without one, the procedure waits until the test answers.

#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/desktop.h"
#include "runtime/ui/message_box.h"

namespace zev {

class HeadlessDesktop;

// One open window as the test sees it. Controls are named as in the window's description.
// Acting on what a person cannot reach (a control hidden or disabled, or inside a group or tab
// that is; a menu item or toolbar button that is disabled; typing into a read-only control) is
// a mistake in the test, and a std::logic_error says what was refused: the screen would give
// the procedure no event for it.
class HeadlessWindow {
public:
    struct Screen;  // what the window shows, shared with its peer

    // Types `text` into a control and leaves it, as Tab would.
    void set(std::string_view control, std::string_view text);
    // A button, a menu item or a frame toolbar button (by name).
    void press(std::string_view control);
    void pressKey(int key);
    void focus(std::string_view control);
    // The window's close box.
    void close();
    void activate();
    // Clicks row `row` (1-based) of a list.
    void choose(std::string_view list, int row);
    // Clicks a tab (by its name) on its sheet.
    void chooseTab(std::string_view tab);
    // The user drags the window's inside to `width` x `height` dialog units.
    void resize(int width, int height);
    // The window's timer ticks once; a test error when the window has no timer running.
    void tick();

    const std::string& title() const;
    // What the control shows (ControlState::value; a password entry one "*" for each character
    // it holds) and its other properties.
    std::string shown(std::string_view control) const;
    ControlState state(std::string_view control) const;
    // The name of the control with the focus, empty for none.
    std::string focused() const;
    bool isOpen() const;
    bool isInert() const;
    bool menuItemDisabled(std::string_view item) const;
    // As the frame's toolbar shows it while this window is active: as the window set it, else as
    // described (the frame's buttons are disabled until a window takes them).
    bool toolbarButtonDisabled(int button) const;
    std::vector<StandardAction> arranged() const;
    int beeps() const;
    ListPage list(std::string_view control) const;
    // The first column of every row a list shows.
    std::vector<std::string> listColumn(std::string_view control, std::size_t column = 0) const;
    // The size limits the window set: min width, min height, max width, max height.
    std::array<int, 4> sizeLimits() const;
    // The interval of the window's timer in hundredths of a second, 0 when it has none.
    int timer() const;
    // The window's inside in dialog units, as it opened, the user resized it or its procedure
    // set it.
    Size size() const;

private:
    friend class HeadlessDesktop;
    HeadlessWindow(HeadlessDesktop& desktop, std::shared_ptr<Screen> screen)
        : desktop_(&desktop), screen_(std::move(screen)) {}
    int idOf(std::string_view control) const;
    void requireUsable(std::string_view name, bool typing = false) const;
    void give(UserInput input);

    HeadlessDesktop* desktop_;
    std::shared_ptr<Screen> screen_;
};

class HeadlessDesktop : public Desktop,
                        public MessageBoxes,
                        public std::enable_shared_from_this<HeadlessDesktop> {
public:
    // Installs a new headless desktop as the desktop and the message boxes of every thread.
    static std::shared_ptr<HeadlessDesktop> install();
    // Closes down what is still open and puts the previous desktop back.
    void uninstall();
    ~HeadlessDesktop() override;

    // Waits until every procedure thread waits for the user or has ended.
    void settle();
    // The most recently opened window whose title or procedure is `name` (ignoring case); a test
    // error when there is none.
    HeadlessWindow window(std::string_view name);
    bool isOpen(std::string_view name) const;
    std::size_t openCount(std::string_view name) const;
    std::vector<std::string> openTitles() const;
    // Presses a button of the frame's toolbar: it goes to the active window. A button disabled
    // for that window is a test error, as for HeadlessWindow.
    void pressToolbarButton(int button);

    // Message boxes.
    void answerNext(unsigned button);
    std::vector<MessageRequest> shownMessages() const;
    // The message a procedure waits on, oldest first.
    std::optional<MessageRequest> waitingMessage() const;
    void answer(unsigned button);

    // Dialogs: file names answered in order (nullopt cancels; none left cancels too).
    void answerNextFile(std::optional<std::string> fileName);
    std::vector<FileDialogRequest> fileDialogs() const;
    void answerNextPrinterSetup(bool accepted);
    int printerSetups() const;
    std::vector<std::string> openedDocuments() const;
    // Popup menus: the item named is chosen from the next one (empty chooses none; none left
    // chooses none too).
    void answerNextPopup(std::string itemName);
    std::vector<std::vector<MenuItem>> popupsShown() const;

    // Printers and pages. There is a default printer unless the test says otherwise. Previews are
    // answered in order (true prints; with none left the preview is closed without printing).
    // Print jobs are answered in order too (false fails); with none left a job prints when it
    // has pages and every one is a drawing.
    void setDefaultPrinter(bool present);
    void answerNextPreview(bool print);
    std::vector<PagePreview> previews() const;
    void answerNextPrint(bool printed);
    // The jobs that printed, in order.
    std::vector<PrintJob> printed() const;

    // The measure of the font that windows opened from now on count their dialog units in; by
    // default one unit is one pixel each way.
    void setFontMeasure(FontMeasure measure);

    // Sends close-down to every window, answers waiting messages with their default buttons and
    // waits for every procedure thread to end.
    void shutDown();

    // Desktop and MessageBoxes.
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
    bool printPages(const PrintJob& job) override;
    unsigned show(const MessageRequest& request) override;

private:
    friend class HeadlessWindow;
    struct WaitingMessage {
        MessageRequest request;
        std::optional<unsigned> answer;
    };
    std::shared_ptr<HeadlessWindow::Screen> find(std::string_view name) const;
    // The open main frame; the caller holds mutex_.
    const HeadlessWindow::Screen* frame() const;

    mutable std::mutex mutex_;
    std::condition_variable answered_;
    std::vector<std::shared_ptr<HeadlessWindow::Screen>> screens_;
    std::deque<unsigned> scriptedAnswers_;
    std::vector<MessageRequest> shown_;
    std::deque<std::shared_ptr<WaitingMessage>> waiting_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<FileDialogRequest> fileDialogs_;
    std::deque<bool> printerAnswers_;
    int printerSetups_ = 0;
    std::vector<std::string> documents_;
    std::deque<std::string> popupAnswers_;
    std::vector<std::vector<MenuItem>> popups_;
    FontMeasure fontMeasure_;
    bool defaultPrinter_ = true;
    std::deque<bool> previewAnswers_;
    std::vector<PagePreview> previews_;
    std::deque<bool> printAnswers_;
    std::vector<PrintJob> printed_;
    bool shuttingDown_ = false;
    std::shared_ptr<Desktop> previousDesktop_;
    std::shared_ptr<MessageBoxes> previousBoxes_;
    bool installed_ = false;
};

}  // namespace zev
