/*
 * Turns a described form into a live window: it keeps one state per control, sends every change to
 * a screen peer, and turns queued UserInput into Events on the procedure's thread. accept is the
 * loop. It refreshes bound values with display, returns queued events in order, steps through a
 * validation begun by validateAll, and otherwise blocks on the input queue and translates one
 * input. Windows of one thread form a stack in which only the newest takes input. A process-wide
 * registry of input queues lets closeDownOtherThreads send CloseDown to the windows of other
 * threads.
 */
#include "runtime/ui/window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "runtime/core/bindings.h"
#include "runtime/core/current_folder.h"
#include "runtime/core/image_file_size.h"
#include "runtime/core/text.h"
#include "runtime/ui/control_value.h"

namespace zev {
namespace {

// Menu items without an id are numbered upward from here by numberMenu, depth first.
constexpr int kFirstMenuId = 2001;

// The windows of this thread, oldest first: only the last one takes input.
thread_local std::vector<Window*> threadWindows;

// A registry entry holds the opening thread and a weak reference to the window's queue, so an
// entry whose queue is gone counts as expired and is pruned.
struct OpenWindow {
    std::thread::id thread;
    std::weak_ptr<WindowInput> input;
};

std::mutex iconMutex;
std::string iconOfProgram;

std::mutex registryMutex;
// Shared by all threads and guarded by registryMutex; closeDownOtherThreads reads it.
std::vector<OpenWindow> registry;

void registerWindow(const std::shared_ptr<WindowInput>& input) {
    std::lock_guard lock(registryMutex);
    // Expired entries are pruned on each registration, so the vector does not keep dead entries.
    std::erase_if(registry, [](const OpenWindow& w) { return w.input.expired(); });
    registry.push_back({std::this_thread::get_id(), input});
}

void unregisterWindow(const std::shared_ptr<WindowInput>& input) {
    std::lock_guard lock(registryMutex);
    // Removes this window's entry and, in passing, any expired one.
    std::erase_if(registry, [&](const OpenWindow& w) {
        return w.input.expired() || w.input.lock() == input;
    });
}

// Walks the menu tree depth first. Each item without an id takes the next number, and every item's
// id, given or assigned, goes into ids. Example: with next at 2001 and an unnumbered top item
// holding two unnumbered children, the top gets 2001 and the children 2002 and 2003.
void numberMenu(std::vector<MenuItem>& items, int& next, std::vector<int>& ids) {
    for (auto& item : items) {
        if (item.id == 0) {
            item.id = next++;
        }
        ids.push_back(item.id);
        numberMenu(item.items, next, ids);
    }
}

// A required control is blank when its variable holds blanks or zero.
bool isBlank(const ControlDescription& control, const ControlState& state) {
    // With a bound variable, the variable decides: a text is blank when it is empty or all spaces,
    // a number when it is zero.
    if (!control.use.empty()) {
        if (const auto bound = Bindings::ofThisThread().find(control.use)) {
            const Value value = bound->read();
            return value.isText() ? value.asText().find_first_not_of(' ') == std::string::npos
                                  : value.asNumber() == 0;
        }
    }
    // Without a binding, the control's shown value is checked the same way, and an empty value
    // counts as blank.
    return state.value.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

// Builds each control's state from its description and calls display before the peer opens, so the
// screen starts with the bound values. The previous window of this thread is made inert, then the
// new one is pushed on threadWindows and registered, and the first focusable, showing control
// takes the focus. The two opening events are queued, so accept returns them before it reads any
// input.
Window::Window(WindowDescription description) : description_(std::move(description)) {
    if (description_.icon.empty()) {
        description_.icon = programIcon();
    }
    numberControls();
    for (std::size_t i = 0; i < description_.controls.size(); ++i) {
        const auto& control = description_.controls[i];
        ControlState state;
        state.text = imageName(i, control.text);
        state.hidden = control.hidden;
        state.disabled = control.disabled;
        state.readOnly = control.readOnly;
        state.fontWeight = control.fontWeight;
        state.background = control.background;
        state.choices = control.choices;
        state.at = control.at;
        states_.push_back(std::move(state));
    }
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (description_.controls[i].kind == ControlKind::Sheet && !tabsOf(i).empty()) {
            states_[i].value = "1";  // a sheet opens on its first tab
        }
    }
    width_ = description_.at.width;
    height_ = description_.at.height;
    // Sized to the controls so indexes match states_; highlight fills them with the look to
    // restore.
    restoreBackground_.resize(states_.size());
    restoreWeight_.resize(states_.size(), 400);
    display();
    // The window below stops taking input while this one is on top; close undoes this.
    if (!threadWindows.empty()) {
        threadWindows.back()->peer_->setInert(true);
    }
    peer_ = currentDesktop()->open(description_, states_, input_);
    threadWindows.push_back(this);
    registerWindow(input_);
    open_ = true;
    // The first control that can take the focus and is showing gets it; if none does, the loop
    // sets nothing.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (focusable(i) && showingAt(i)) {
            focus_ = description_.controls[i].id;
            highlight(i, true);
            peer_->setFocus(focus_);
            break;
        }
    }
    post(kEventOpenWindow);
    post(kEventFirstShown);
}

Window::~Window() {
    close();
}

void Window::numberControls() {
    // Controls without a number take the lowest ones no control was given.
    std::set<int> taken;
    // All given ids are collected first, so an assigned id never collides with one given to a
    // later control. Example: ids 0, 2, 0 become 1, 2, 3.
    for (const auto& control : description_.controls) {
        taken.insert(control.id);
    }
    int next = 1;
    for (auto& control : description_.controls) {
        if (control.id == 0) {
            while (taken.contains(next)) {
                ++next;
            }
            control.id = next;
            taken.insert(next);
        }
    }
    int nextMenu = kFirstMenuId;
    numberMenu(description_.menu, nextMenu, menuIds_);
}

// open_ makes a second call do nothing, so the destructor may follow an explicit close. Once the
// queue is closed, every later take returns nullopt. If this window was the active one, the window
// below it on the thread takes input again.
void Window::close() {
    if (!open_) {
        return;
    }
    open_ = false;
    input_->close();
    unregisterWindow(input_);
    peer_.reset();
    // Only the top window hands input back; closing one underneath leaves the top window as it is.
    const bool wasActive = !threadWindows.empty() && threadWindows.back() == this;
    std::erase(threadWindows, this);
    if (wasActive && !threadWindows.empty()) {
        threadWindows.back()->peer_->setInert(false);
    }
}

// Looks the name up without regard to case: controls first, then toolbar buttons, then the menu
// tree. The first match wins, and 0 means no match.
int Window::control(std::string_view name) const {
    for (const auto& control : description_.controls) {
        if (text::compareNoCase(control.name, name) == 0) {
            return control.id;
        }
    }
    for (const auto& button : description_.toolbar) {
        if (text::compareNoCase(button.name, name) == 0) {
            return button.id;
        }
    }
    int found = 0;
    // The lambda passes itself in order to recurse. found keeps the first match in depth-first
    // order, though the walk goes on through the whole tree.
    auto search = [&](const auto& self, const std::vector<MenuItem>& items) -> void {
        for (const auto& item : items) {
            if (found == 0 && text::compareNoCase(item.name, name) == 0) {
                found = item.id;
            }
            self(self, item.items);
        }
    };
    search(search, description_.menu);
    return found;
}

// Returns states_.size() for an unknown id; callers compare against it to mean not found.
std::size_t Window::indexOf(int control) const {
    for (std::size_t i = 0; i < description_.controls.size(); ++i) {
        if (description_.controls[i].id == control) {
            return i;
        }
    }
    return states_.size();
}

const ControlDescription* Window::describe(int control) const {
    const std::size_t index = indexOf(control);
    return index < states_.size() ? &description_.controls[index] : nullptr;
}

const ControlState& Window::state(int control) const {
    const std::size_t index = indexOf(control);
    if (index >= states_.size()) {
        throw std::out_of_range("the window has no control " + std::to_string(control));
    }
    return states_[index];
}

// menuIds_ holds every menu item id, given or assigned, as numberControls recorded them.
bool Window::isMenuItem(int id) const {
    return std::find(menuIds_.begin(), menuIds_.end(), id) != menuIds_.end();
}

// Each pass refreshes bound values first. Queued events come before validation steps, and those
// come before new input. A leave entry returns nothing; it only moves the focus on as Tab would.
// An empty Event comes back once the window is closed or its queue yields nothing.
Event Window::accept() {
    while (open_) {
        display();
        if (!pending_.empty()) {
            Pending next = pending_.front();
            pending_.pop_front();
            if (!next.leave) {
                return next.event;
            }
            // The move is skipped when the procedure selected a control after the typing, or when
            // the focus has already left the typed control.
            if (next.selectsWhenPosted == selects_ && focus_ == next.event.control) {
                focusNext();
            }
            continue;
        }
        if (validating_) {
            if (const auto event = nextValidation()) {
                return *event;
            }
            continue;
        }
        // Blocks here; translate queues the resulting events for the next pass.
        const auto input = input_->take();
        if (!input) {
            break;
        }
        translate(*input);
    }
    return {};
}

// Events are returned in the order queued, and ahead of any input still waiting in the queue.
void Window::post(int code, int control) {
    pending_.push_back({Event{code, control, 0}});
}

// Zero or a negative value stops the timer; the value is kept even without a peer.
void Window::setTimer(int hundredths) {
    timer_ = hundredths > 0 ? hundredths : 0;
    if (peer_) {
        peer_->setTimer(timer_);
    }
}

// Leave entries are not events for the procedure, and ticks are ignored, so only real work counts.
bool Window::inputWaiting() const {
    const bool eventWaiting = std::any_of(pending_.begin(), pending_.end(),
                                          [](const Pending& next) { return !next.leave; });
    return eventWaiting || input_->actionWaiting();
}

// A focus move is stale when it was queued no later than the last select, or when it followed
// typing and a select came after that typing. Example: select runs while lastSequence is 7; a Tab
// numbered 7 is dropped, and one numbered 8 is handled.
bool Window::staleFocusMove(const UserInput& input) const {
    const bool movesFocus =
        input.kind == UserInput::Kind::Focus ||
        (input.kind == UserInput::Kind::Key && (input.code == kKeyTab || input.code == kKeyEnter));
    return movesFocus &&
           (input.sequence <= staleFocusUpTo_ || (input.followsTyped && selectedSinceTyped_));
}

void Window::translate(const UserInput& input) {
    using Kind = UserInput::Kind;
    if (staleFocusMove(input)) {
        if (peer_) {
            peer_->setFocus(focus_);  // the screen may have moved it already
        }
        return;
    }
    switch (input.kind) {
        case Kind::Typed:
            typed(input.control, input.text, input.leave);
            break;
        case Kind::Press:
            // Presses are accepted for controls, menu items and ids 3001 to 3013; any other id is
            // ignored.
            if (indexOf(input.control) < states_.size() || isMenuItem(input.control) ||
                (input.control >= 3001 && input.control <= 3013)) {
                post(kEventAccepted, input.control);
            }
            break;
        case Kind::Key:
            key(input.code);
            break;
        case Kind::Focus:
            // A focus report for the control that already has the focus, or for an id that is not
            // a control, changes nothing.
            if (input.control != focus_ && indexOf(input.control) < states_.size()) {
                moveFocus(input.control);
            }
            break;
        case Kind::Close:
            post(kEventCloseWindow);
            break;
        case Kind::CloseDown:
            post(kEventCloseDown);
            break;
        case Kind::Activate:
            post(kEventGainFocus);
            break;
        case Kind::Deactivate:
            post(kEventLoseFocus);
            break;
        case Kind::Choose:
            // A list takes the focus before the row is chosen, so kEventSelected comes before
            // kEventNewSelection; a sheet switches tabs instead.
            if (const auto* described = describe(input.control);
                described != nullptr && described->kind == ControlKind::List) {
                if (focus_ != input.control) {
                    moveFocus(input.control);
                }
                chooseRow(input.control, input.code);
            } else if (described != nullptr && described->kind == ControlKind::Sheet) {
                chooseTab(indexOf(input.control), input.code);
            }
            break;
        case Kind::Resized:
            width_ = input.width;
            height_ = input.height;
            post(kEventSized);
            break;
        case Kind::Post:
            post(input.code, input.control);
            break;
        case Kind::Notify:
            notification_ = input.text;
            notificationCode_ = input.code;
            post(kEventNotify);
            break;
        case Kind::Tick:
            // Not one that was on its way when the timer stopped, nor one ahead of the person:
            // what the user did meanwhile comes first, and the timer ticks again.
            if (timer_ > 0 && !input_->actionWaiting()) {
                post(kEventTimer);
            }
            break;
    }
}

// Reads the typed text by the control's kind and choices. An accepted value is written to the
// bound variable and shown; a refused one leaves the raw text and posts kEventRejected with
// rejectReason_. An Option control also accepts the values of its radios, or their texts when they
// have none. With leave set, a marker stamped with the select counter is queued so that accept can
// move the focus on later.
void Window::typed(int control, const std::string& text, bool leave) {
    // Cleared on each typed input, so only a select after this typing makes the following focus
    // move stale.
    selectedSinceTyped_ = false;
    const std::size_t index = indexOf(control);
    if (index >= states_.size() || !focusable(index)) {
        return;
    }
    if (focus_ != control) {
        moveFocus(control);
    }
    const auto& described = description_.controls[index];
    std::vector<std::string> choices = states_[index].choices;
    if (described.kind == ControlKind::Option) {
        for (const auto& radio : description_.controls) {
            if (radio.kind == ControlKind::Radio &&
                text::compareNoCase(radio.parent, described.name) == 0) {
                choices.push_back(radio.value.empty() ? radio.text : radio.value);
            }
        }
    }
    const auto bound =
        described.use.empty() ? std::nullopt : Bindings::ofThisThread().find(described.use);
    // No binding, a memo or a text field all read the typed value as text.
    const bool textVariable = !bound || bound->isMemo() || bound->type() == FieldType::Text;
    const TypedValue value = readTyped(described, text, choices, textVariable);
    if (!value.ok) {
        rejectReason_ = value.reason;
        // The refused text stays on screen so the user can correct it.
        states_[index].value = text;
        changed(index);
        post(kEventRejected, control);
        return;
    }
    if (bound) {
        bound->write(value.value);
    }
    states_[index].value = value.shown;
    changed(index);
    post(kEventAccepted, control);
    if (leave) {
        pending_.push_back({Event{kEventNone, control, 0}, true, selects_});
    }
}

// Resumes at validationCursor_ on each call and returns one kEventAccepted per control that takes
// a value and is neither hidden nor disabled, then kEventCompleted once. A required blank control
// is selected instead, which clears validating_; nullopt lets accept go on to input.
std::optional<Event> Window::nextValidation() {
    while (validationCursor_ < states_.size()) {
        const std::size_t index = validationCursor_++;
        const auto& control = description_.controls[index];
        if (!takesValue(control.kind) || states_[index].hidden || states_[index].disabled) {
            continue;
        }
        if (control.required && isBlank(control, states_[index])) {
            select(control.id);  // ends the validation at the refused control
            return std::nullopt;
        }
        return Event{kEventAccepted, control.id, 0};
    }
    validating_ = false;
    return Event{kEventCompleted, 0, 0};
}

void Window::validateAll() {
    validating_ = true;
    validationCursor_ = 0;
}

// Stops validation, counts the select, and marks every input queued so far as stale for focus
// moves, so moves already queued cannot override the chosen control. An unknown id still does all
// of this but moves nothing.
void Window::select(int control) {
    validating_ = false;
    ++selects_;
    staleFocusUpTo_ = input_->lastSequence();
    selectedSinceTyped_ = true;
    if (indexOf(control) >= states_.size()) {
        return;
    }
    moveFocus(control);
}

// The old highlight comes off before the new control's tabs are brought into view and it is
// highlighted. kEventSelected is posted even with no peer.
void Window::moveFocus(int control) {
    const std::size_t from = indexOf(focus_);
    if (from < states_.size()) {
        highlight(from, false);
    }
    bringIntoView(indexOf(control));
    focus_ = control;
    highlight(indexOf(control), true);
    if (peer_) {
        peer_->setFocus(control);
    }
    post(kEventSelected, control);
}

// Tries the controls after the focused one in order, wrapping round, and stops at the first one
// that is focusable, not skipped and showing. Example: with 5 controls and the focus at index 3,
// indexes 4, 0, 1, 2 and 3 are tried. With no known focus, the search starts at index 0.
void Window::focusNext() {
    const std::size_t count = states_.size();
    const std::size_t from = indexOf(focus_);
    for (std::size_t step = 1; step <= count; ++step) {
        const std::size_t index = (from < count ? from + step : step - 1) % count;
        if (focusable(index) && !description_.controls[index].skip && showingAt(index)) {
            // Landing on the focused control itself posts nothing.
            if (description_.controls[index].id != focus_) {
                moveFocus(description_.controls[index].id);
            }
            return;
        }
    }
}

// Display-only kinds and radios never take the focus. Other kinds take it only while neither
// hidden nor disabled; whether a tab hides them is checked separately by showingAt.
bool Window::focusable(std::size_t index) const {
    switch (description_.controls[index].kind) {
        case ControlKind::Prompt:
        case ControlKind::Group:
        case ControlKind::Sheet:
        case ControlKind::Tab:
        case ControlKind::Image:
        case ControlKind::Progress:
        case ControlKind::Radio:
            return false;
        default:
            return !states_[index].hidden && !states_[index].disabled;
    }
}

// The control with the focus is bold on light blue while it can be typed into.
void Window::highlight(std::size_t index, bool on) {
    if (index >= states_.size()) {
        return;
    }
    auto& state = states_[index];
    if (on) {
        // Only controls that take typed values and are editable get the look, and never twice, so
        // the saved look is not overwritten by the highlight itself.
        if (!takesTypedValue(description_.controls[index].kind) || state.readOnly ||
            state.disabled || state.highlighted) {
            return;
        }
        // The look in force is saved so that unhighlighting restores it; setFontWeight and
        // setBackground update this saved look while the highlight is on.
        restoreBackground_[index] = state.background;
        restoreWeight_[index] = state.fontWeight;
        state.background = kFocusBackground;
        state.fontWeight = kFocusWeight;
        state.highlighted = true;
    } else {
        if (!state.highlighted) {
            return;
        }
        state.background = restoreBackground_[index];
        state.fontWeight = restoreWeight_[index];
        state.highlighted = false;
    }
    changed(index);
}

// Every state change reaches the screen through here; with no peer it does nothing.
void Window::changed(std::size_t index) {
    if (peer_) {
        peer_->update(description_.controls[index].id, states_[index]);
    }
}

// Copies bound variables into control values, for all controls or, when control is nonzero, for
// that one only. The peer is told only of values that changed.
void Window::display(int control) {
    auto& bindings = Bindings::ofThisThread();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const auto& described = description_.controls[i];
        if (described.use.empty() || (control != 0 && described.id != control)) {
            continue;
        }
        const auto bound = bindings.find(described.use);
        if (!bound) {
            continue;
        }
        std::string shown = imageName(i, shownValue(described, bound->read()));
        if (shown != states_[i].value) {
            states_[i].value = std::move(shown);
            changed(i);
        }
    }
}

void Window::beep() {
    if (peer_) {
        peer_->beep();
    }
}

// The order decides who handles a key. List keys away from a list are left to the control. Keys in
// alertKeys_ go to the procedure before any list handling. List keys come next, then Tab, Enter
// and Escape.
void Window::key(int code) {
    const auto* focused = describe(focus_);
    const bool onList = focused != nullptr && focused->kind == ControlKind::List;
    if (isListKey(code) && !onList) {
        return;  // elsewhere the key edits the control's text
    }
    if (alertKeys_.contains(code)) {
        // Queued directly, since post would put 0 where the key code goes.
        pending_.push_back({Event{kEventAlertKey, focus_, code}});
        return;
    }
    if (listKey(code)) {
        return;
    }
    const bool severalLines = focused != nullptr && focused->kind == ControlKind::Text;
    if (code == kKeyTab || (code == kKeyEnter && !severalLines)) {
        focusNext();  // Enter moves on like Tab, except in a text of several lines
    } else if (code == kKeyEscape) {
        post(kEventCloseWindow);
    }
}

// Keys on a list move its selection; past the rows it holds they ask the procedure to scroll.
bool Window::listKey(int key) {
    const auto* focused = describe(focus_);
    if (focused == nullptr || focused->kind != ControlKind::List) {
        return false;
    }
    // A list never shown reads as a shared empty page.
    const ListPage& page = list(focus_);
    const int rows = static_cast<int>(page.rows.size());
    switch (key) {
        case kKeyUp:
            // Rows are 1-based: Up from row 1 asks the procedure to scroll instead.
            if (page.selected > 1) {
                chooseRow(focus_, page.selected - 1);
            } else {
                post(kEventScrollUp, focus_);
            }
            return true;
        case kKeyDown:
            if (page.selected < rows) {
                chooseRow(focus_, page.selected + 1);
            } else {
                post(kEventScrollDown, focus_);
            }
            return true;
        case kKeyPageUp:
            post(kEventPageUp, focus_);
            return true;
        case kKeyPageDown:
            post(kEventPageDown, focus_);
            return true;
        case kKeyHome:
            post(kEventScrollTop, focus_);
            return true;
        case kKeyEnd:
            post(kEventScrollBottom, focus_);
            return true;
        case kKeyEnter:
            post(kEventAccepted, focus_);
            return true;
        default:
            return false;
    }
}

// A row outside 1 to the row count is ignored. Example: with 3 rows, row 4 does nothing, while row
// 3 is selected and posts kEventNewSelection.
void Window::chooseRow(int control, int row) {
    ListPage& page = lists_[control];
    if (row < 1 || row > static_cast<int>(page.rows.size())) {
        return;
    }
    page.selected = row;
    if (peer_) {
        peer_->showList(control, page);
    }
    post(kEventNewSelection, control);
}

// An identical page is not sent again, so repeated calls cost no screen update.
void Window::showList(int control, ListPage page) {
    ListPage& shown = lists_[control];
    if (shown == page) {
        return;
    }
    shown = std::move(page);
    if (peer_) {
        peer_->showList(control, shown);
    }
}

// The control that holds the control at `index` (its tab, group, option or sheet); past the end
// for none.
std::size_t Window::holderOf(std::size_t index) const {
    const std::string& parent = description_.controls[index].parent;
    if (parent.empty()) {
        return states_.size();
    }
    // The first other control whose name matches the parent, ignoring case, is the holder.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (i != index && text::compareNoCase(description_.controls[i].name, parent) == 0) {
            return i;
        }
    }
    return states_.size();
}

// A sheet's tabs in the order the user sees them.
std::vector<std::size_t> Window::tabsOf(std::size_t sheet) const {
    std::vector<std::size_t> tabs;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (description_.controls[i].kind == ControlKind::Tab && holderOf(i) == sheet) {
            tabs.push_back(i);
        }
    }
    return tabs;
}

// A sheet's value is the 1-based number of its shown tab. strtoul gives 0 for text that is not a
// number, and that, like any number past the last tab, yields states_.size(). Example: value "2"
// with tabs at indexes 5 and 7 gives 7.
std::size_t Window::chosenTabIndex(std::size_t sheet) const {
    const std::vector<std::size_t> tabs = tabsOf(sheet);
    const auto chosen = std::strtoul(states_[sheet].value.c_str(), nullptr, 10);
    return chosen >= 1 && chosen <= tabs.size() ? tabs[chosen - 1] : states_.size();
}

int Window::chosenTab(int sheet) const {
    const std::size_t index = indexOf(sheet);
    if (index >= states_.size()) {
        return 0;
    }
    const std::size_t tab = chosenTabIndex(index);
    return tab < states_.size() ? description_.controls[tab].id : 0;
}

// Whether the control at `index` is on the tab at `tab`, however deep.
bool Window::onTab(std::size_t index, std::size_t tab) const {
    std::size_t at = index;
    // The depth limit ends the walk even if parents name each other in a cycle.
    for (std::size_t depth = 0; at < states_.size() && depth < states_.size(); ++depth) {
        if (at == tab) {
            return true;
        }
        at = holderOf(at);
    }
    return false;
}

// A control shows when it and each holder up the chain are not hidden, and every tab on the way is
// the one its sheet shows; the depth limit stops a cycle.
bool Window::showingAt(std::size_t index) const {
    std::size_t at = index;
    for (std::size_t depth = 0; at < states_.size() && depth < states_.size(); ++depth) {
        if (states_[at].hidden) {
            return false;
        }
        const std::size_t holder = holderOf(at);
        if (description_.controls[at].kind == ControlKind::Tab && holder < states_.size() &&
            chosenTabIndex(holder) != at) {
            return false;
        }
        at = holder;
    }
    return true;
}

bool Window::showing(int control) const {
    const std::size_t index = indexOf(control);
    return index < states_.size() && showingAt(index);
}

// The user chose tab `number` of a sheet. A focus left on the page that went out of view goes
// to the new page's first control, as the screen moves it.
void Window::chooseTab(std::size_t sheet, int number) {
    const std::vector<std::size_t> tabs = tabsOf(sheet);
    if (number < 1 || static_cast<std::size_t>(number) > tabs.size()) {
        return;
    }
    const std::size_t tab = tabs[static_cast<std::size_t>(number - 1)];
    const std::size_t previous = chosenTabIndex(sheet);
    // Choosing the tab already shown, or a hidden or disabled one, changes nothing.
    if (tab == previous || states_[tab].hidden || states_[tab].disabled) {
        return;
    }
    // Worked out before the value changes, since after the change chosenTabIndex reports the new
    // tab.
    const bool focusLeft = previous < states_.size() && onTab(indexOf(focus_), previous);
    states_[sheet].value = std::to_string(number);
    changed(sheet);
    post(kEventNewSelection, description_.controls[sheet].id);
    if (!focusLeft) {
        return;
    }
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (onTab(i, tab) && focusable(i) && showingAt(i)) {
            moveFocus(description_.controls[i].id);
            return;
        }
    }
}

// Every tab that holds the control becomes the one its sheet shows.
void Window::bringIntoView(std::size_t index) {
    std::size_t at = index;
    for (std::size_t depth = 0; at < states_.size() && depth < states_.size(); ++depth) {
        const std::size_t holder = holderOf(at);
        if (description_.controls[at].kind == ControlKind::Tab && holder < states_.size() &&
            chosenTabIndex(holder) != at) {
            const auto tabs = tabsOf(holder);
            // place is the tab's 0-based position, stored 1-based: the third tab of its sheet sets
            // the value to "3". The walk goes outward, so nested sheets switch too.
            const auto place = std::find(tabs.begin(), tabs.end(), at) - tabs.begin();
            states_[holder].value = std::to_string(place + 1);
            changed(holder);
            post(kEventNewSelection, description_.controls[holder].id);
        }
        at = holder;
    }
}

// Returns a shared empty page for a list never shown, without adding it to lists_.
const ListPage& Window::list(int control) const {
    static const ListPage none;
    const auto found = lists_.find(control);
    return found == lists_.end() ? none : found->second;
}

void Window::setHidden(int control, bool hidden) {
    const std::size_t index = indexOf(control);
    if (index < states_.size() && states_[index].hidden != hidden) {
        states_[index].hidden = hidden;
        changed(index);
    }
}

// The saved look comes back first, so a disabled control does not keep the focus colours; enabling
// it again does not highlight it.
void Window::setDisabled(int control, bool disabled) {
    const std::size_t index = indexOf(control);
    if (index < states_.size() && states_[index].disabled != disabled) {
        if (disabled) {
            highlight(index, false);
        }
        states_[index].disabled = disabled;
        changed(index);
    }
}

// As with disabling: the focus look comes off, and it is not put back when the control becomes
// editable again.
void Window::setReadOnly(int control, bool readOnly) {
    const std::size_t index = indexOf(control);
    if (index < states_.size() && states_[index].readOnly != readOnly) {
        if (readOnly) {
            highlight(index, false);
        }
        states_[index].readOnly = readOnly;
        changed(index);
    }
}

// While a control wears the focus highlight, its own look is kept for when the focus leaves.
void Window::setFontWeight(int control, int weight) {
    const std::size_t index = indexOf(control);
    if (index >= states_.size()) {
        return;
    }
    if (states_[index].highlighted) {
        restoreWeight_[index] = weight;
        return;
    }
    if (states_[index].fontWeight != weight) {
        states_[index].fontWeight = weight;
        changed(index);
    }
}

void Window::setBackground(int control, std::optional<Rgb> background) {
    const std::size_t index = indexOf(control);
    if (index >= states_.size()) {
        return;
    }
    if (states_[index].highlighted) {
        restoreBackground_[index] = background;
        return;
    }
    if (states_[index].background != background) {
        states_[index].background = background;
        changed(index);
    }
}

// An image control's name is resolved against the current folder before the comparison, so an
// unchanged file sends no update.
void Window::setText(int control, std::string text) {
    const std::size_t index = indexOf(control);
    text = imageName(index, std::move(text));
    if (index < states_.size() && states_[index].text != text) {
        states_[index].text = std::move(text);
        changed(index);
    }
}

void Window::setValue(int control, std::string value) {
    const std::size_t index = indexOf(control);
    value = imageName(index, std::move(value));
    if (index < states_.size() && states_[index].value != value) {
        states_[index].value = std::move(value);
        changed(index);
    }
}

// Sent to the peer even when unchanged, unlike the other setters.
void Window::setChoices(int control, std::vector<std::string> choices) {
    const std::size_t index = indexOf(control);
    if (index < states_.size()) {
        states_[index].choices = std::move(choices);
        changed(index);
    }
}

void Window::setGeometry(int control, Rect at) {
    const std::size_t index = indexOf(control);
    if (index < states_.size() && !(states_[index].at == at)) {
        states_[index].at = at;
        changed(index);
    }
}

// Acts on image controls only. A relative name that points to an existing file in the current
// folder becomes that full, normalised path. Absolute names, missing files, filesystem errors and
// empty names come back as given.
std::string Window::imageName(std::size_t index, std::string name) const {
    if (index >= description_.controls.size() ||
        description_.controls[index].kind != ControlKind::Image || name.empty()) {
        return name;
    }
    const std::filesystem::path path(name);
    std::error_code error;
    if (path.is_absolute() || !std::filesystem::is_regular_file(currentFolder() / path, error)) {
        return name;
    }
    return (currentFolder() / path).lexically_normal().string();
}

// Uses the value, or the text when the value is empty. Only an absolute path is measured, and its
// pixels are turned into dialog units with the window's font; a relative path yields nullopt.
std::optional<Size> Window::imageSize(int control) {
    const std::size_t index = indexOf(control);
    if (index >= states_.size() || description_.controls[index].kind != ControlKind::Image) {
        return std::nullopt;
    }
    const ControlState& state = states_[index];
    const std::filesystem::path file(state.value.empty() ? state.text : state.value);
    const auto pixels = file.is_absolute() ? imageFileSize(file) : std::nullopt;
    if (!pixels) {
        return std::nullopt;
    }
    const FontMeasure units = fontMeasure();
    return Size{units.xUnits(pixels->width), units.yUnits(pixels->height)};
}

// Asked of the screen once: a window keeps its font.
FontMeasure Window::fontMeasure() {
    if (!fontMeasure_ && peer_) {
        fontMeasure_ = peer_->measure();
    }
    // Until a measure is had, a default FontMeasure is returned and the screen is asked again on
    // the next call.
    return fontMeasure_.value_or(FontMeasure{});
}

// Kept here as well as sent, so the size is known even with no peer.
void Window::setSize(int width, int height) {
    width_ = width;
    height_ = height;
    if (peer_) {
        peer_->resize(width, height);
    }
}

void Window::setSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    if (peer_) {
        peer_->setSizeLimits(minWidth, minHeight, maxWidth, maxHeight);
    }
}

void Window::setTitle(std::string title) {
    description_.title = std::move(title);
    if (peer_) {
        peer_->setTitle(description_.title);
    }
}

void Window::setMenuItemDisabled(int item, bool disabled) {
    if (peer_) {
        peer_->setMenuItemDisabled(item, disabled);
    }
}

void Window::setToolbarButtonDisabled(int button, bool disabled) {
    if (peer_) {
        peer_->setToolbarButtonDisabled(button, disabled);
    }
}

void Window::arrange(StandardAction action) {
    if (peer_) {
        peer_->arrange(action);
    }
}

// Process-wide and guarded by iconMutex; windows opened later without an icon of their own take
// this one.
void setProgramIcon(std::string icon) {
    std::lock_guard lock(iconMutex);
    iconOfProgram = std::move(icon);
}

std::string programIcon() {
    std::lock_guard lock(iconMutex);
    return iconOfProgram;
}

// Goes through the locked queue rather than pending_, which belongs to the procedure thread;
// translate turns it back into a posted event.
void postEvent(const std::shared_ptr<WindowInput>& window, int code, int control) {
    UserInput input;
    input.kind = UserInput::Kind::Post;
    input.code = code;
    input.control = control;
    window->push(std::move(input));
}

// Collects live queues under the registry lock, then pushes to them after the lock is released.
// Windows of the calling thread are left out.
void closeDownOtherThreads() {
    std::vector<std::shared_ptr<WindowInput>> targets;
    {
        std::lock_guard lock(registryMutex);
        for (const auto& window : registry) {
            if (window.thread != std::this_thread::get_id()) {
                if (auto input = window.input.lock()) {
                    targets.push_back(std::move(input));
                }
            }
        }
    }
    for (const auto& input : targets) {
        UserInput closeDown;
        closeDown.kind = UserInput::Kind::CloseDown;
        input->push(std::move(closeDown));
    }
}

}  // namespace zev
