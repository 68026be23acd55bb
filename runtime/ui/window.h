#pragma once
// A window as its procedure sees it: opened from a description on the procedure's thread, it
// turns what the user does into events in the order the window manager relies on, shows bound
// variables through their pictures and writes typed values back into them.
//
// Every member is called on the thread that opened the window, except input(), whose queue
// any thread may post to. A window opened while an earlier window of the same thread is open
// makes the earlier one inert until it closes; other threads' windows are not affected.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/control_state.h"
#include "runtime/ui/desktop.h"
#include "runtime/ui/event.h"
#include "runtime/ui/user_input.h"
#include "runtime/ui/window_description.h"

namespace zev {

// The background and weight of the control that has the focus.
inline constexpr Rgb kFocusBackground{202, 233, 253};
inline constexpr int kFocusWeight = 700;

class Window {
public:
    explicit Window(WindowDescription description);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const WindowDescription& description() const { return description_; }
    // The control's number, or 0 when the window has no control (or menu item) of that name.
    int control(std::string_view name) const;
    const ControlDescription* describe(int control) const;
    bool isOpen() const { return open_; }

    // The next event; kEventNone once the window has closed.
    Event accept();
    // Queues an event for this window (from its own thread).
    void post(int code, int control = 0);
    // Where other threads post to this window.
    std::shared_ptr<WindowInput> input() const { return input_; }
    // A timer event every `hundredths` of a second while the procedure waits for its events (0
    // stops them). A tick that comes while the procedure works waits for it, alone: a slow tick
    // delays the next one, ticks never pile up, and one is dropped when the user's action waits
    // behind it.
    void setTimer(int hundredths);
    int timer() const { return timer_; }
    // Whether something besides a tick waits for the procedure's next accept(): the user's
    // actions, other threads' posts, events the window queued. Work done between ticks asks it to
    // stop early, so that a Cancel or an Escape pressed meanwhile is handled at once.
    bool inputWaiting() const;
    // The parameter of the last notification event.
    const std::string& notification() const { return notification_; }
    int notificationCode() const { return notificationCode_; }

    // Shows the bound variables again (all controls for 0).
    void display(int control = 0);
    // Gives a control the focus; it receives the selected event. Ends a running validation.
    void select(int control);
    int focus() const { return focus_; }
    // Accepts every value control in tab order, then completes; stops at the first refusal.
    void validateAll();
    bool validating() const { return validating_; }
    void addAlertKey(int key) { alertKeys_.insert(key); }
    void beep();
    void close();

    // Lists: what a list control shows, and its selected row (1-based, 0 for none).
    void showList(int control, ListPage page);
    const ListPage& list(int control) const;
    int selectedRow(int control) const { return list(control).selected; }
    // Sheets: the tab shown, as the Tab control's number (0 for a sheet without tabs). A sheet's
    // value is that tab's place among its tabs, from 1. When the user chooses another tab, or the
    // focus moves to a control on one, the sheet gets the new-selection event.
    int chosenTab(int sheet) const;
    // Whether the control is on the screen: neither it nor what holds it is hidden, and each tab
    // holding it is the one its sheet shows.
    bool showing(int control) const;

    // Properties.
    const ControlState& state(int control) const;
    void setHidden(int control, bool hidden);
    void setDisabled(int control, bool disabled);
    void setReadOnly(int control, bool readOnly);
    void setFontWeight(int control, int weight);
    void setBackground(int control, std::optional<Rgb> background);
    void setText(int control, std::string text);
    // What a control bound to no variable shows. An image control's value (or, while it has
    // none, its text) names its image: a file by its path, one relative to the thread's current
    // folder made absolute, since the screen does not know that folder; or, when no such file
    // is there, one of the program's own images by its name.
    void setValue(int control, std::string value);
    void setChoices(int control, std::vector<std::string> choices);
    void setGeometry(int control, Rect at);
    // The natural size of the image file an image control shows, in this window's dialog units,
    // read from the file's header: known without drawing it. nullopt when the control shows no
    // file, when the file is missing or no image, and for the program's own images, which are
    // drawings that take the size they are given.
    std::optional<Size> imageSize(int control);
    // The window's inside in dialog units: the description's size until the user or the
    // procedure resizes it.
    int width() const { return width_; }
    int height() const { return height_; }
    // Gives the window's inside a new size, as a window that shows or hides a panel does; the
    // procedure gets no sized event for it.
    void setSize(int width, int height);
    // 0 leaves a side free.
    void setSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
    void setTitle(std::string title);
    void setMenuItemDisabled(int item, bool disabled);
    void setToolbarButtonDisabled(int button, bool disabled);
    void arrange(StandardAction action);
    // Why the last typed value was refused (for the rejected event).
    const std::string& rejectReason() const { return rejectReason_; }

private:
    struct Pending {
        Event event;
        // Moves the focus on from `event.control` unless a control was selected since.
        bool leave = false;
        unsigned selectsWhenPosted = 0;
    };

    std::size_t indexOf(int control) const;
    void numberControls();
    void translate(const UserInput& input);
    void typed(int control, const std::string& text, bool leave);
    std::optional<Event> nextValidation();
    void moveFocus(int control);
    void focusNext();
    void highlight(std::size_t index, bool on);
    void changed(std::size_t index);
    bool focusable(std::size_t index) const;
    bool isMenuItem(int id) const;
    bool staleFocusMove(const UserInput& input) const;
    void key(int code);
    bool listKey(int key);
    void chooseRow(int control, int row);
    std::size_t holderOf(std::size_t index) const;
    std::vector<std::size_t> tabsOf(std::size_t sheet) const;
    std::size_t chosenTabIndex(std::size_t sheet) const;
    bool onTab(std::size_t index, std::size_t tab) const;
    bool showingAt(std::size_t index) const;
    void chooseTab(std::size_t sheet, int number);
    void bringIntoView(std::size_t index);
    std::string imageName(std::size_t index, std::string name) const;
    FontMeasure fontMeasure();

    WindowDescription description_;
    std::vector<ControlState> states_;
    std::vector<std::optional<Rgb>> restoreBackground_;  // under the focus highlight
    std::vector<int> restoreWeight_;
    std::vector<int> menuIds_;
    std::shared_ptr<WindowInput> input_ = std::make_shared<WindowInput>();
    std::unique_ptr<WindowPeer> peer_;
    std::deque<Pending> pending_;
    std::set<int> alertKeys_;
    std::map<int, ListPage> lists_;
    std::string rejectReason_;
    std::string notification_;
    int notificationCode_ = 0;
    int timer_ = 0;
    int focus_ = 0;
    unsigned selects_ = 0;
    // Focus moves the user made before the procedure last selected a control are stale: the
    // procedure's choice wins (a refused value keeps the focus although Tab was already pressed).
    std::uint64_t staleFocusUpTo_ = 0;
    bool selectedSinceTyped_ = false;
    bool validating_ = false;
    int width_ = 0;
    int height_ = 0;
    std::size_t validationCursor_ = 0;
    std::optional<FontMeasure> fontMeasure_;
    bool open_ = false;
};

// The icon of every window that names none of its own.
void setProgramIcon(std::string icon);
std::string programIcon();

// Posts an event to a window of another thread.
void postEvent(const std::shared_ptr<WindowInput>& window, int code, int control = 0);
// Sends the close-down event to every open window of every thread but the calling one.
void closeDownOtherThreads();

}  // namespace zev
