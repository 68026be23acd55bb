/*
 * Stands in for the screen so tests can drive windows without a display. Each window the program
 * opens gets a Screen record, shared by the desktop's list, the HeadlessPeer its procedure thread
 * updates and every HeadlessWindow handle a test holds; all mutable fields are read and written
 * under the desktop's mutex_. A test acts through a handle: names resolve to ids, the control is
 * checked for reach, a UserInput is pushed to the window's input and settle() waits until
 * procedures are idle again. Message boxes, file, printer, popup and preview dialogs take answers
 * queued beforehand with the answerNext* calls, or fall back to fixed defaults.
 */
#include "runtime/ui/headless_desktop.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>

#include "runtime/core/image_file_size.h"
#include "runtime/core/text.h"
#include "runtime/ui/ui_activity.h"

namespace zev {
namespace {

// Bounds how long settle and shutDown wait for procedures; past it they throw instead of hanging
// the test.
constexpr auto kSettleLimit = std::chrono::seconds(60);

// Every lookup by control, menu item, title or procedure name goes through this, so names match
// regardless of case.
bool sameName(std::string_view a, std::string_view b) {
    return text::compareNoCase(a, b) == 0;
}

}  // namespace

// Fields after description and input change only under the desktop's mutex_. A closed window's
// Screen stays in screens_, so handles taken earlier can still read it.
struct HeadlessWindow::Screen {
    WindowDescription description;
    // Keyed by control id; a control without an entry reads as a default ControlState in state()
    // and controlRefusal.
    std::map<int, ControlState> states;
    std::shared_ptr<WindowInput> input;
    std::string title;
    int focus = 0;
    // Cleared only by the peer's destructor; find, isOpen, frame and give all skip or refuse a
    // window once it is false.
    bool open = true;
    // While set, give refuses any input to this window.
    bool inert = false;
    // Whether the window disabled a menu item or toolbar button, for those it set; the others are
    // as described.
    std::map<int, bool> menuItemsDisabled;
    std::map<int, bool> toolbarButtonsDisabled;
    // Each StandardAction in the order the window asked for it, repeats kept.
    std::vector<StandardAction> arranged;
    int beeps = 0;
    // minWidth, minHeight, maxWidth, maxHeight as last set; all zero until setSizeLimits runs.
    std::array<int, 4> sizeLimits{};
    std::map<int, ListPage> lists;
    // Hundredths of a second as last set; 0 means no timer, and tick() then throws.
    int timer = 0;
    // Starts from description.at and changes on both the peer's and the test's resize.
    Size size;
};

namespace {

// Keeps the screen of one window up to date; runs on the window's procedure thread.
class HeadlessPeer : public WindowPeer {
public:
    // The mutex is the desktop's, held by reference, so the desktop must outlive the peer. The
    // measure is copied here, so setFontMeasure affects only windows opened afterwards.
    HeadlessPeer(std::mutex& mutex, std::shared_ptr<HeadlessWindow::Screen> screen,
                 FontMeasure measure)
        : mutex_(mutex), screen_(std::move(screen)), measure_(measure) {}
    // Destroying the peer is the only way a window becomes closed for the desktop.
    ~HeadlessPeer() override {
        std::lock_guard lock(mutex_);
        screen_->open = false;
    }
    void update(int control, const ControlState& state) override {
        std::lock_guard lock(mutex_);
        // The whole state is replaced, not merged with the previous one.
        screen_->states[control] = state;
    }
    void setFocus(int control) override {
        std::lock_guard lock(mutex_);
        screen_->focus = control;
    }
    void setTitle(const std::string& title) override {
        std::lock_guard lock(mutex_);
        screen_->title = title;
    }
    void setInert(bool inert) override {
        std::lock_guard lock(mutex_);
        screen_->inert = inert;
    }
    void setMenuItemDisabled(int item, bool disabled) override {
        std::lock_guard lock(mutex_);
        screen_->menuItemsDisabled[item] = disabled;
    }
    void setToolbarButtonDisabled(int button, bool disabled) override {
        std::lock_guard lock(mutex_);
        screen_->toolbarButtonsDisabled[button] = disabled;
    }
    void arrange(StandardAction action) override {
        std::lock_guard lock(mutex_);
        screen_->arranged.push_back(action);
    }
    void beep() override {
        std::lock_guard lock(mutex_);
        ++screen_->beeps;
    }
    void showList(int control, const ListPage& page) override {
        std::lock_guard lock(mutex_);
        screen_->lists[control] = page;
    }
    void setSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override {
        std::lock_guard lock(mutex_);
        screen_->sizeLimits = {minWidth, minHeight, maxWidth, maxHeight};
    }
    // No lock: measure_ is fixed at construction and never written.
    FontMeasure measure() override { return measure_; }
    void setTimer(int hundredths) override {
        std::lock_guard lock(mutex_);
        screen_->timer = hundredths;
    }
    void resize(int width, int height) override {
        std::lock_guard lock(mutex_);
        screen_->size = {width, height};
    }

private:
    std::mutex& mutex_;
    std::shared_ptr<HeadlessWindow::Screen> screen_;
    FontMeasure measure_;
};

// Depth first, each item before its submenu, so the first match in that order wins; e.g. for
// [Archivo{Abrir, Cerrar}, Ver], "Cerrar" is found inside Archivo before Ver is looked at. Returns
// 0 when nothing matches.
int findMenuItem(const std::vector<MenuItem>& items, std::string_view name) {
    for (const auto& item : items) {
        if (sameName(item.name, name)) {
            return item.id;
        }
        if (const int id = findMenuItem(item.items, name)) {
            return id;
        }
    }
    return 0;
}

// Why a person cannot use what a test acts on; empty when they can.
using Refusal = std::string;

// A control is out of reach when it, or what holds it (its group, option, tab or sheet), is
// hidden or disabled; a read-only one takes no typing. A control on a tab the sheet does not
// show is in reach: acting on it brings its tab into view, as choosing the tab first would.
Refusal controlRefusal(const HeadlessWindow::Screen& screen, const ControlDescription& control,
                       bool typing) {
    const auto& controls = screen.description.controls;
    const ControlDescription* at = &control;
    // Walks from the control up through its holders by parent name; the depth bound of
    // controls.size() + 1 steps ends the walk even if parent names form a cycle.
    for (std::size_t depth = 0; at != nullptr && depth <= controls.size(); ++depth) {
        const auto found = screen.states.find(at->id);
        // A control the window never updated counts as shown and enabled.
        const ControlState state = found == screen.states.end() ? ControlState{} : found->second;
        // Empty for the control itself; for a holder it names it, so a control inside a hidden
        // group "Datos" gives "está oculto (dentro de Datos)".
        const std::string where = at == &control ? "" : " (dentro de " + at->name + ")";
        if (state.hidden) {
            return "está oculto" + where;
        }
        if (state.disabled) {
            return "está deshabilitado" + where;
        }
        // Read-only is checked only on the control itself and only when typing, so pressing or
        // focusing a read-only control is allowed.
        if (typing && at == &control && state.readOnly) {
            return "es de solo lectura";
        }
        // An empty parent, or one naming no control, ends the walk with no refusal.
        const auto holder = std::find_if(controls.begin(), controls.end(), [at](const auto& c) {
            return !at->parent.empty() && sameName(c.name, at->parent);
        });
        at = holder == controls.end() ? nullptr : &*holder;
    }
    return {};
}

// A value the window set overrides the described flag both ways: it can enable an item described
// as disabled.
bool menuItemDisabled(const HeadlessWindow::Screen& screen, const MenuItem& item) {
    const auto set = screen.menuItemsDisabled.find(item.id);
    return set == screen.menuItemsDisabled.end() ? item.disabled : set->second;
}

// A menu item is out of reach when it or a menu holding it is disabled; nullopt when `items`
// holds no item `id`.
std::optional<Refusal> menuRefusal(const HeadlessWindow::Screen& screen,
                                   const std::vector<MenuItem>& items, int id) {
    // At each level a disabled item overrides whatever was found inside it, so the message names
    // the outermost disabled menu holding the item, even when the item itself is enabled.
    for (const auto& item : items) {
        const bool disabled = menuItemDisabled(screen, item);
        if (item.id == id) {
            return disabled ? "está deshabilitado" : Refusal{};
        }
        if (auto inside = menuRefusal(screen, item.items, id)) {
            return disabled ? "está dentro de " + item.name + ", que está deshabilitado" : *inside;
        }
    }
    return std::nullopt;
}

// A toolbar button shows as the window set it, else as the frame (or the window itself)
// describes it; a button nothing describes is not on any screen.
bool toolbarButtonDisabled(const HeadlessWindow::Screen& screen,
                           const HeadlessWindow::Screen* frame, int button) {
    // What the window itself set comes first, whatever the descriptions say.
    if (const auto set = screen.toolbarButtonsDisabled.find(button);
        set != screen.toolbarButtonsDisabled.end()) {
        return set->second;
    }
    // Then the window's own description, then the newest open frame's.
    for (const auto* describing : {&screen, frame}) {
        if (describing == nullptr) {
            continue;
        }
        for (const auto& described : describing->description.toolbar) {
            if (described.id == button) {
                // A hidden button counts as disabled.
                return described.disabled || described.hidden;
            }
        }
    }
    // Undescribed buttons count as disabled.
    return true;
}

}  // namespace

// ---- HeadlessWindow ------------------------------------------------------------------------

int HeadlessWindow::idOf(std::string_view control) const {
    // Searched in order controls, toolbar, menu, so a control shadows a toolbar button or menu
    // item of the same name. An unknown name throws invalid_argument naming the window's title.
    const auto& description = screen_->description;
    for (const auto& c : description.controls) {
        if (sameName(c.name, control)) {
            return c.id;
        }
    }
    for (const auto& button : description.toolbar) {
        if (sameName(button.name, control)) {
            return button.id;
        }
    }
    if (const int item = findMenuItem(description.menu, control)) {
        return item;
    }
    throw std::invalid_argument("la ventana \"" + screen_->title + "\" no tiene el control " +
                                std::string(control));
}

// The checks run under the lock before anything is pushed, so refused input leaves the window's
// queue unchanged. Input is refused while the window is closed, any message box is unanswered, or
// the window is inert; settle() then blocks until procedures are idle, or throws after
// kSettleLimit.
void HeadlessWindow::give(UserInput input) {
    {
        std::lock_guard lock(desktop_->mutex_);
        if (!screen_->open) {
            throw std::logic_error("la ventana \"" + screen_->title + "\" ya está cerrada");
        }
        if (std::any_of(desktop_->waiting_.begin(), desktop_->waiting_.end(),
                        [](const auto& waiting) { return !waiting->answer; })) {
            throw std::logic_error("un mensaje espera una respuesta antes que la ventana \"" +
                                   screen_->title + "\"");
        }
        if (screen_->inert) {
            throw std::logic_error("la ventana \"" + screen_->title +
                                   "\" espera a otra ventana de su procedimiento");
        }
    }
    screen_->input->push(std::move(input));
    desktop_->settle();
}

// A test that acts on what a person cannot reach is mistaken: the screen would give no event.
void HeadlessWindow::requireUsable(std::string_view name, bool typing) const {
    // Looks the name up as a control, then a toolbar button, then a menu item; a name matching
    // none of them yields no refusal.
    Refusal refusal;
    {
        std::lock_guard lock(desktop_->mutex_);
        const auto& description = screen_->description;
        const auto control =
            std::find_if(description.controls.begin(), description.controls.end(),
                         [name](const ControlDescription& c) { return sameName(c.name, name); });
        const auto button =
            std::find_if(description.toolbar.begin(), description.toolbar.end(),
                         [name](const ControlDescription& b) { return sameName(b.name, name); });
        if (control != description.controls.end()) {
            refusal = controlRefusal(*screen_, *control, typing);
        } else if (button != description.toolbar.end()) {
            if (zev::toolbarButtonDisabled(*screen_, desktop_->frame(), button->id)) {
                refusal = "está deshabilitado";
            }
        } else if (const int item = findMenuItem(description.menu, name)) {
            refusal = menuRefusal(*screen_, description.menu, item).value_or(Refusal{});
        }
    }
    if (!refusal.empty()) {
        throw std::logic_error("el control " + std::string(name) + " de la ventana \"" +
                               screen_->title + "\" " + refusal + ": una persona no puede usarlo");
    }
}

// idOf runs before requireUsable, so an unknown name throws invalid_argument before any reach
// check; typing is true, so a read-only entry is refused. leave marks the focus leaving the
// control after typing.
void HeadlessWindow::set(std::string_view control, std::string_view text) {
    UserInput input;
    input.kind = UserInput::Kind::Typed;
    input.control = idOf(control);
    input.text = std::string(text);
    input.leave = true;
    requireUsable(control, true);
    give(std::move(input));
}

void HeadlessWindow::press(std::string_view control) {
    UserInput input;
    input.kind = UserInput::Kind::Press;
    input.control = idOf(control);
    requireUsable(control);
    give(std::move(input));
}

// Keys get no reach check, only the window-wide checks in give.
void HeadlessWindow::pressKey(int key) {
    UserInput input;
    input.kind = UserInput::Kind::Key;
    input.code = key;
    give(std::move(input));
}

void HeadlessWindow::focus(std::string_view control) {
    UserInput input;
    input.kind = UserInput::Kind::Focus;
    input.control = idOf(control);
    requireUsable(control);
    give(std::move(input));
}

// Close and Activate are window-wide, so only give's checks apply.
void HeadlessWindow::close() {
    UserInput input;
    input.kind = UserInput::Kind::Close;
    give(std::move(input));
}

void HeadlessWindow::activate() {
    UserInput input;
    input.kind = UserInput::Kind::Activate;
    give(std::move(input));
}

void HeadlessWindow::choose(std::string_view list, int row) {
    UserInput input;
    input.kind = UserInput::Kind::Choose;
    input.control = idOf(list);
    input.code = row;
    requireUsable(list);
    give(std::move(input));
}

// The tab must be a Tab control whose parent names a control of the window; otherwise
// invalid_argument. The Choose input goes to the sheet, not the tab.
void HeadlessWindow::chooseTab(std::string_view tab) {
    const auto& controls = screen_->description.controls;
    const int id = idOf(tab);
    const auto named = [&controls](const std::string& name) {
        return std::find_if(controls.begin(), controls.end(), [&name](const ControlDescription& c) {
            return sameName(c.name, name);
        });
    };
    const auto described = std::find_if(controls.begin(), controls.end(),
                                        [id](const ControlDescription& c) { return c.id == id; });
    const auto sheet = described == controls.end() ? controls.end() : named(described->parent);
    if (sheet == controls.end() || described->kind != ControlKind::Tab) {
        throw std::invalid_argument(std::string(tab) + " no es una pestaña de una hoja");
    }
    UserInput input;
    input.kind = UserInput::Kind::Choose;
    input.control = sheet->id;
    // Counts the sheet's tabs up to and including this one, so the place is 1-based: with tabs A,
    // B, C, choosing B counts A and B and sends 2.
    input.code = static_cast<int>(  // the tab's place among the sheet's tabs
        std::count_if(controls.begin(), described + 1, [&sheet](const ControlDescription& c) {
            return c.kind == ControlKind::Tab && sameName(c.parent, sheet->name);
        }));
    // Checks the tab and every holder above it, including the sheet.
    requireUsable(tab);
    give(std::move(input));
}

// An empty ListPage when the window never showed that list.
ListPage HeadlessWindow::list(std::string_view control) const {
    const int id = idOf(control);
    std::lock_guard lock(desktop_->mutex_);
    const auto found = screen_->lists.find(id);
    return found == screen_->lists.end() ? ListPage{} : found->second;
}

// One cell per row; a row shorter than the column gives an empty string, so the result always has
// as many entries as the page has rows.
std::vector<std::string> HeadlessWindow::listColumn(std::string_view control,
                                                    std::size_t column) const {
    std::vector<std::string> cells;
    for (const auto& row : list(control).rows) {
        cells.push_back(column < row.cells.size() ? row.cells[column] : std::string());
    }
    return cells;
}

// The size is recorded before give runs its checks; the Resized input then carries the same width
// and height to the procedure.
void HeadlessWindow::resize(int width, int height) {
    {
        std::lock_guard lock(desktop_->mutex_);
        screen_->size = {width, height};
    }
    UserInput input;
    input.kind = UserInput::Kind::Resized;
    input.width = width;
    input.height = height;
    give(std::move(input));
}

// Only a window whose timer is non-zero can tick.
void HeadlessWindow::tick() {
    if (timer() == 0) {
        throw std::logic_error("la ventana \"" + screen_->title + "\" no tiene un temporizador");
    }
    UserInput input;
    input.kind = UserInput::Kind::Tick;
    give(std::move(input));
}

Size HeadlessWindow::size() const {
    std::lock_guard lock(desktop_->mutex_);
    return screen_->size;
}

int HeadlessWindow::timer() const {
    std::lock_guard lock(desktop_->mutex_);
    return screen_->timer;
}

std::array<int, 4> HeadlessWindow::sizeLimits() const {
    std::lock_guard lock(desktop_->mutex_);
    return screen_->sizeLimits;
}

const std::string& HeadlessWindow::title() const {
    return screen_->title;
}

// For a password control the value shows as one '*' per text::charCount of it. Both state() and
// idOf resolve the name, so an unknown name throws.
std::string HeadlessWindow::shown(std::string_view control) const {
    const std::string value = state(control).value;
    const int id = idOf(control);
    const auto& controls = screen_->description.controls;
    const bool hidesTyping = std::any_of(controls.begin(), controls.end(),
                                         [id](const auto& c) { return c.id == id && c.password; });
    return hidesTyping ? std::string(text::charCount(value), '*') : value;
}

ControlState HeadlessWindow::state(std::string_view control) const {
    const int id = idOf(control);
    std::lock_guard lock(desktop_->mutex_);
    const auto found = screen_->states.find(id);
    return found == screen_->states.end() ? ControlState{} : found->second;
}

// Empty when the focus is 0 or an id not among the described controls, such as a toolbar button.
std::string HeadlessWindow::focused() const {
    std::lock_guard lock(desktop_->mutex_);
    for (const auto& c : screen_->description.controls) {
        if (c.id == screen_->focus) {
            return c.name;
        }
    }
    return {};
}

bool HeadlessWindow::isOpen() const {
    std::lock_guard lock(desktop_->mutex_);
    return screen_->open;
}

bool HeadlessWindow::isInert() const {
    std::lock_guard lock(desktop_->mutex_);
    return screen_->inert;
}

// True when the item or any menu holding it is disabled; an item not found in the menu tree reads
// as enabled.
bool HeadlessWindow::menuItemDisabled(std::string_view item) const {
    const int id = idOf(item);
    std::lock_guard lock(desktop_->mutex_);
    return !menuRefusal(*screen_, screen_->description.menu, id).value_or(Refusal{}).empty();
}

// Takes a button id, unlike the name-based lookups above.
bool HeadlessWindow::toolbarButtonDisabled(int button) const {
    std::lock_guard lock(desktop_->mutex_);
    return zev::toolbarButtonDisabled(*screen_, desktop_->frame(), button);
}

std::vector<StandardAction> HeadlessWindow::arranged() const {
    std::lock_guard lock(desktop_->mutex_);
    return screen_->arranged;
}

int HeadlessWindow::beeps() const {
    std::lock_guard lock(desktop_->mutex_);
    return screen_->beeps;
}

// ---- HeadlessDesktop -----------------------------------------------------------------------

std::shared_ptr<HeadlessDesktop> HeadlessDesktop::install() {
    // Keeps the desktop and message boxes that were installed before, so uninstall can put them
    // back.
    auto desktop = std::make_shared<HeadlessDesktop>();
    desktop->previousDesktop_ = installDesktop(desktop);
    desktop->previousBoxes_ = installMessageBoxes(desktop);
    desktop->installed_ = true;
    return desktop;
}

// Does nothing when not installed, so a second call is harmless. Procedures are shut down before
// the previous desktop returns.
void HeadlessDesktop::uninstall() {
    if (!installed_) {
        return;
    }
    shutDown();
    installDesktop(previousDesktop_);
    installMessageBoxes(previousBoxes_);
    installed_ = false;
}

HeadlessDesktop::~HeadlessDesktop() = default;

void HeadlessDesktop::settle() {
    if (!ui_activity::waitUntilSettled(kSettleLimit)) {
        throw std::runtime_error("un procedimiento no volvió a esperar al usuario");
    }
}

// Searches newest first, so when several open windows share a title or procedure name the most
// recently opened wins.
std::shared_ptr<HeadlessWindow::Screen> HeadlessDesktop::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
        const auto& screen = **it;
        if (screen.open &&
            (sameName(screen.title, name) || sameName(screen.description.procedure, name))) {
            return *it;
        }
    }
    return nullptr;
}

// Takes no lock itself; every caller shown here already holds mutex_, and new callers must too.
const HeadlessWindow::Screen* HeadlessDesktop::frame() const {
    const auto found = std::find_if(screens_.rbegin(), screens_.rend(), [](const auto& screen) {
        return screen->open && screen->description.kind == WindowKind::Frame;
    });
    return found == screens_.rend() ? nullptr : found->get();
}

HeadlessWindow HeadlessDesktop::window(std::string_view name) {
    auto screen = find(name);
    if (!screen) {
        throw std::invalid_argument("no hay ninguna ventana abierta \"" + std::string(name) + "\"");
    }
    // The handle shares the Screen, so it keeps reading it after the window closes.
    return HeadlessWindow(*this, std::move(screen));
}

bool HeadlessDesktop::isOpen(std::string_view name) const {
    return find(name) != nullptr;
}

std::size_t HeadlessDesktop::openCount(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(screens_.begin(), screens_.end(), [&](const auto& screen) {
            return screen->open &&
                   (sameName(screen->title, name) || sameName(screen->description.procedure, name));
        }));
}

std::vector<std::string> HeadlessDesktop::openTitles() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> titles;
    for (const auto& screen : screens_) {
        if (screen->open) {
            titles.push_back(screen->title);
        }
    }
    return titles;
}

// The toolbar acts on the newest open, non-inert Child window, and the press reaches it as a Press
// whose control is the button id.
void HeadlessDesktop::pressToolbarButton(int button) {
    std::shared_ptr<HeadlessWindow::Screen> active;
    {
        std::lock_guard lock(mutex_);
        for (auto it = screens_.rbegin(); it != screens_.rend() && !active; ++it) {
            if ((*it)->open && !(*it)->inert && (*it)->description.kind == WindowKind::Child) {
                active = *it;
            }
        }
    }
    if (!active) {
        throw std::logic_error("no hay ninguna ventana activa para la barra de herramientas");
    }
    // The lock is released between picking the window and checking the button; the check uses the
    // chosen window's settings and the newest frame's description.
    bool disabled = false;
    {
        std::lock_guard lock(mutex_);
        disabled = toolbarButtonDisabled(*active, frame(), button);
    }
    if (disabled) {
        throw std::logic_error(
            "el botón " + std::to_string(button) +
            " de la barra de herramientas está deshabilitado para la ventana \"" + active->title +
            "\": una persona no puede pulsarlo");
    }
    UserInput input;
    input.kind = UserInput::Kind::Press;
    input.control = button;
    HeadlessWindow(*this, active).give(std::move(input));
}

// Scripted answers are consumed in order by show, before it would wait and even off a procedure
// thread.
void HeadlessDesktop::answerNext(unsigned button) {
    std::lock_guard lock(mutex_);
    scriptedAnswers_.push_back(button);
}

std::vector<MessageRequest> HeadlessDesktop::shownMessages() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

// The first unanswered message in the order they were shown.
std::optional<MessageRequest> HeadlessDesktop::waitingMessage() const {
    std::lock_guard lock(mutex_);
    for (const auto& waiting : waiting_) {
        if (!waiting->answer) {
            return waiting->request;
        }
    }
    return std::nullopt;
}

// Answers the oldest unanswered message. The waiter is notified after the lock is released, and
// settle makes the call return only after the procedure has acted on the answer.
void HeadlessDesktop::answer(unsigned button) {
    {
        std::lock_guard lock(mutex_);
        const auto open = std::find_if(waiting_.begin(), waiting_.end(),
                                       [](const auto& waiting) { return !waiting->answer; });
        if (open == waiting_.end()) {
            throw std::logic_error("ningún mensaje espera una respuesta");
        }
        (*open)->answer = button;
        ui_activity::inputGiven();
    }
    answered_.notify_all();
    settle();
}

// Every request is recorded, scripted or not. A scripted answer returns at once; during shutdown
// or off a procedure thread the default button returns without waiting; otherwise the calling
// procedure thread blocks until answer or shutDown sets its answer.
unsigned HeadlessDesktop::show(const MessageRequest& request) {
    std::unique_lock lock(mutex_);
    shown_.push_back(request);
    if (!scriptedAnswers_.empty()) {
        const unsigned button = scriptedAnswers_.front();
        scriptedAnswers_.pop_front();
        return button;
    }
    if (shuttingDown_ || !ui_activity::isProcedureThread()) {
        return request.defaultButton;
    }
    auto waiting = std::make_shared<WaitingMessage>(WaitingMessage{request, std::nullopt});
    waiting_.push_back(waiting);
    {
        // The wait runs inside a ui_activity::WaitingForUser scope, which ends before inputTaken
        // is called.
        ui_activity::WaitingForUser user;
        answered_.wait(lock, [&] { return waiting->answer.has_value(); });
    }
    ui_activity::inputTaken();
    std::erase(waiting_, waiting);
    // The local shared_ptr keeps the entry, and its answer, alive after it leaves waiting_.
    return *waiting->answer;
}

// A nullopt scripts a dialog the user cancels.
void HeadlessDesktop::answerNextFile(std::optional<std::string> fileName) {
    std::lock_guard lock(mutex_);
    fileAnswers_.push_back(std::move(fileName));
}

std::vector<FileDialogRequest> HeadlessDesktop::fileDialogs() const {
    std::lock_guard lock(mutex_);
    return fileDialogs_;
}

void HeadlessDesktop::answerNextPrinterSetup(bool accepted) {
    std::lock_guard lock(mutex_);
    printerAnswers_.push_back(accepted);
}

int HeadlessDesktop::printerSetups() const {
    std::lock_guard lock(mutex_);
    return printerSetups_;
}

std::vector<std::string> HeadlessDesktop::openedDocuments() const {
    std::lock_guard lock(mutex_);
    return documents_;
}

// shuttingDown_ makes later message boxes return their default button at once. Pending messages
// are answered with their defaults, and the inputs are gathered under the lock but pushed a
// CloseDown after it is released; then it waits for the procedure count to reach zero, throwing
// after kSettleLimit.
void HeadlessDesktop::shutDown() {
    std::vector<std::shared_ptr<WindowInput>> inputs;
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
        for (const auto& waiting : waiting_) {
            if (!waiting->answer) {
                waiting->answer = waiting->request.defaultButton;
                ui_activity::inputGiven();
            }
        }
        for (const auto& screen : screens_) {
            if (screen->open) {
                inputs.push_back(screen->input);
            }
        }
    }
    answered_.notify_all();
    for (const auto& input : inputs) {
        UserInput closeDown;
        closeDown.kind = UserInput::Kind::CloseDown;
        input->push(std::move(closeDown));
    }
    if (!ui_activity::waitForProcedures(0, kSettleLimit)) {
        throw std::runtime_error("un procedimiento no terminó al cerrar el escritorio");
    }
}

// States pair with controls by position; extras on either side are ignored. The new Screen joins
// screens_ last, which makes it the newest for find and frame.
std::unique_ptr<WindowPeer> HeadlessDesktop::open(const WindowDescription& description,
                                                  const std::vector<ControlState>& states,
                                                  std::shared_ptr<WindowInput> input) {
    auto screen = std::make_shared<HeadlessWindow::Screen>();
    screen->description = description;
    screen->title = description.title;
    screen->input = std::move(input);
    screen->size = {description.at.width, description.at.height};
    for (std::size_t i = 0; i < states.size() && i < description.controls.size(); ++i) {
        screen->states[description.controls[i].id] = states[i];
    }
    std::lock_guard lock(mutex_);
    screens_.push_back(screen);
    return std::make_unique<HeadlessPeer>(mutex_, std::move(screen), fontMeasure_);
}

// Every request is recorded; with nothing scripted the dialog reads as cancelled.
std::optional<std::string> HeadlessDesktop::askFileName(const FileDialogRequest& request) {
    std::lock_guard lock(mutex_);
    fileDialogs_.push_back(request);
    if (fileAnswers_.empty()) {
        return std::nullopt;
    }
    auto answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}

// Every call is counted; with nothing scripted the setup reads as declined.
bool HeadlessDesktop::askPrinterSetup() {
    std::lock_guard lock(mutex_);
    ++printerSetups_;
    if (printerAnswers_.empty()) {
        return false;
    }
    const bool accepted = printerAnswers_.front();
    printerAnswers_.pop_front();
    return accepted;
}

// The initial choice is returned unchanged and nothing is recorded.
std::optional<FontChoice> HeadlessDesktop::askFont(const FontChoice& initial) {
    return initial;
}

void HeadlessDesktop::setFontMeasure(FontMeasure measure) {
    std::lock_guard lock(mutex_);
    fontMeasure_ = measure;
}

void HeadlessDesktop::answerNextPopup(std::string itemName) {
    std::lock_guard lock(mutex_);
    popupAnswers_.push_back(std::move(itemName));
}

std::vector<std::vector<MenuItem>> HeadlessDesktop::popupsShown() const {
    std::lock_guard lock(mutex_);
    return popups_;
}

// Records the items; unscripted, or scripted with an empty name, the popup returns 0; otherwise
// the item's id, or 0 when the name is not among the items.
int HeadlessDesktop::askPopup(const std::vector<MenuItem>& items) {
    std::lock_guard lock(mutex_);
    popups_.push_back(items);
    if (popupAnswers_.empty()) {
        return 0;
    }
    const std::string name = popupAnswers_.front();
    popupAnswers_.pop_front();
    return name.empty() ? 0 : findMenuItem(items, name);
}

void HeadlessDesktop::setDefaultPrinter(bool present) {
    std::lock_guard lock(mutex_);
    defaultPrinter_ = present;
}

void HeadlessDesktop::answerNextPreview(bool print) {
    std::lock_guard lock(mutex_);
    previewAnswers_.push_back(print);
}

std::vector<PagePreview> HeadlessDesktop::previews() const {
    std::lock_guard lock(mutex_);
    return previews_;
}

void HeadlessDesktop::answerNextPrint(bool printed) {
    std::lock_guard lock(mutex_);
    printAnswers_.push_back(printed);
}

std::vector<PrintJob> HeadlessDesktop::printed() const {
    std::lock_guard lock(mutex_);
    return printed_;
}

bool HeadlessDesktop::hasDefaultPrinter() {
    std::lock_guard lock(mutex_);
    return defaultPrinter_;
}

// A preview with no pages returns false without being recorded or consuming a scripted answer.
bool HeadlessDesktop::previewPages(const PagePreview& preview) {
    if (preview.pages.empty()) {
        return false;
    }
    std::lock_guard lock(mutex_);
    previews_.push_back(preview);
    if (previewAnswers_.empty()) {
        return false;
    }
    const bool print = previewAnswers_.front();
    previewAnswers_.pop_front();
    return print;
}

bool HeadlessDesktop::printPages(const PrintJob& job) {
    // Unscripted, a job prints only when it has pages, at least one copy and every page has an
    // svgFileSize; e.g. two valid pages with copies 0 gives false.
    const bool drawings =
        !job.pages.empty() && job.copies > 0 &&
        std::all_of(job.pages.begin(), job.pages.end(),
                    [](const std::string& page) { return svgFileSize(page).has_value(); });
    std::lock_guard lock(mutex_);
    bool printed = drawings;
    // A scripted answer overrides that outcome either way.
    if (!printAnswers_.empty()) {
        printed = printAnswers_.front();
        printAnswers_.pop_front();
    }
    // Only jobs reported as printed are recorded.
    if (printed) {
        printed_.push_back(job);
    }
    return printed;
}

// Every request is recorded and reported as opened.
bool HeadlessDesktop::openDocument(const std::string& pathOrUrl) {
    std::lock_guard lock(mutex_);
    documents_.push_back(pathOrUrl);
    return true;
}

}  // namespace zev
