/*
 * Builds a window from its description: it makes each widget, shows the first states, names the
 * lists, has FormLayout place everything, orders Tab, wires the user signals, then puts the body
 * into a FormViewport inside the top widget. User actions become UserInput values pushed to the
 * procedure, and the procedure's changes come back through update, setFocus, showList and
 * resizeInside. Each control's Shown record keeps the last value both sides agree on (known), so
 * only a real change by the user is reported. settingFocus_ and settingSize_ stop the window's own
 * changes from being reported back. controlOfWidget_ maps every widget and its inner parts to the
 * index they are reported as; focus changes and keys are traced through it.
 */
#include "runtime/ui-qt/form_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "runtime/core/text.h"
#include "runtime/ui-qt/control_widgets.h"
#include "runtime/ui-qt/focus_marker.h"
#include "runtime/ui-qt/form_layout.h"
#include "runtime/ui-qt/form_viewport.h"
#include "runtime/ui-qt/frame_window.h"
#include "runtime/ui-qt/image_files.h"
#include "runtime/ui-qt/list_view.h"
#include "runtime/ui-qt/size_limits.h"
#include "runtime/ui/event.h"

namespace zev {
namespace {

QFont windowFont(const WindowDescription& description) {
    QFont font = QApplication::font();
    // An empty family or a size of zero or less keeps the application font's value.
    if (!description.fontFamily.empty()) {
        font.setFamily(QString::fromStdString(description.fontFamily));
    }
    if (description.fontSize > 0) {
        font.setPointSize(description.fontSize);
    }
    return font;
}

bool isKind(const ControlDescription& control, ControlKind kind) {
    return control.kind == kind;
}

// Ctrl with ' (Shift too where the layout needs it): the key that puts back a field's value.
bool isDittoKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Shift is not tested, so Ctrl+' and Ctrl+Shift+' both count. Alt is refused because Ctrl with
    // Alt is AltGr.
    return event.key() == Qt::Key_Apostrophe && mods.testFlag(Qt::ControlModifier) &&
           !mods.testFlag(Qt::AltModifier);
}

// A key pressed with Ctrl or Alt alone is a command, not a character (Ctrl with Alt is AltGr).
bool isCommand(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Ctrl alone or Alt alone is a command. Both together (AltGr) or neither is not. Meta always
    // makes a command.
    return mods.testFlag(Qt::ControlModifier) != mods.testFlag(Qt::AltModifier) ||
           mods.testFlag(Qt::MetaModifier);
}

// The key code a key on a list reaches the window with; 0 for keys the list keeps.
int listKeyCode(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Insert:
            return kKeyInsert;
        case Qt::Key_Delete:
            return kKeyDelete;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter alone accepts the list, as on any control.
            return event.modifiers().testFlag(Qt::ControlModifier) ? kKeyCtrlEnter
                   : event.modifiers().testFlag(Qt::ShiftModifier) ? kKeyShiftEnter
                                                                   : 0;
        case Qt::Key_Up:
            return kKeyUp;
        case Qt::Key_Down:
            return kKeyDown;
        case Qt::Key_PageUp:
            return kKeyPageUp;
        case Qt::Key_PageDown:
            return kKeyPageDown;
        case Qt::Key_Home:
            return kKeyHome;
        case Qt::Key_End:
            return kKeyEnd;
        default:
            return 0;
    }
}

}  // namespace

FormWindow::FormWindow(QWidget& top, WindowDescription description,
                       const std::vector<ControlState>& states, std::shared_ptr<WindowInput> input)
    : QtWindow(top, std::move(input)),
      description_(std::move(description)),
      font_(windowFont(description_)),
      units_(font_) {
    // The order matters. States are shown before arrange() so unsized controls take their size
    // from their captions. Signals are connected last, so neither the tabs added by FormLayout nor
    // the first values are reported as user changes.
    QWidget& body = buildBody();
    showFirstStates(states);
    nameLists();
    layout_->arrange();
    orderTabs();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        watchUser(i);
    }
    const Rect& at = description_.at;
    // Both width and height must be positive. Otherwise the QSize stays invalid, and FormViewport
    // takes the body's size.
    const QSize wanted = at.width > 0 && at.height > 0 ? units_.pixels(at).size() : QSize();
    viewport_ = new FormViewport(body, wanted);
    // The viewport's resizes reach insideResized through eventFilter.
    viewport_->installEventFilter(this);
    // An MDI sub-window takes the viewport as its widget. Any other top widget gets a margin-free
    // layout so the viewport fills it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(&top)) {
        sub->setWidget(viewport_);
    } else {
        auto* fill = new QVBoxLayout(&top);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(viewport_);
    }
    setTitle(description_.title);
    top.setWindowIcon(imageIcon(description_.icon.empty() ? kProgramIcon : description_.icon));
    // Focus changes anywhere in the application pass through focusChanged until closing()
    // disconnects it.
    connect(qApp, &QApplication::focusChanged, this, &FormWindow::focusChanged);
}

QWidget& FormWindow::buildBody() {
    auto* body = new QWidget;
    body->setFont(font_);
    std::vector<QWidget*> widgets;
    for (std::size_t i = 0; i < description_.controls.size(); ++i) {
        QWidget* widget = makeControlWidget(description_.controls[i], units_);
        widgets.push_back(widget);
        // The marker starts null; highlight() creates it the first time it is needed.
        controls_.push_back(Shown{widget, {}, {}, nullptr});
    }
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        // Radios map to their option's index, so moving the focus between radios of one option
        // stays within one control.
        controlOfWidget_[widgets[i]] = reportedAs(i);
    }
    layout_ = new FormLayout(*body, description_.controls, std::move(widgets), units_);
    return *body;
}

void FormWindow::showFirstStates(const std::vector<ControlState>& states) {
    // Extra states are ignored, and controls without a state keep the widget's own look.
    for (std::size_t i = 0; i < controls_.size() && i < states.size(); ++i) {
        const auto& control = description_.controls[i];
        Shown& shown = controls_[i];
        showLook(*shown.widget, control, states[i]);
        showValue(*shown.widget, control, states[i].value);
        // Recording known here means an update with this same value is not shown again, and a
        // commit of an untouched control reports nothing.
        shown.known = states[i].value;
        shown.state = states[i];
        if (states[i].highlighted && !states[i].hidden) {
            highlight(i, true);
        }
    }
}

// Tab follows the description's order, as the window's own Tab does, and passes skipped controls.
void FormWindow::orderTabs() {
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (!focusable(i)) {
            continue;
        }
        QWidget* widget = controls_[i].widget;
        if (description_.controls[i].skip) {
            // A skipped control stays in the chain, so the order around it holds, but ClickFocus
            // makes the Tab key pass over it.
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

std::size_t FormWindow::reportedAs(std::size_t index) const {
    const auto& control = description_.controls[index];
    // A radio is reported as the option named by its parent, matched ignoring case. A radio
    // without a matching option reports as itself.
    if (control.kind != ControlKind::Radio) {
        return index;
    }
    for (std::size_t i = 0; i < description_.controls.size(); ++i) {
        if (isKind(description_.controls[i], ControlKind::Option) &&
            text::compareNoCase(description_.controls[i].name, control.parent) == 0) {
            return i;
        }
    }
    return index;
}

// The controls the window gives the focus to: as its own rules say, a radio counting as its
// option.
bool FormWindow::focusable(std::size_t index) const {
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
            return true;
    }
}

void FormWindow::watchUser(std::size_t index) {
    const auto& control = description_.controls[index];
    QWidget* widget = controls_[index].widget;
    switch (control.kind) {
        case ControlKind::Check: {
            auto* check = static_cast<QAbstractButton*>(widget);
            connect(check, &QAbstractButton::clicked, this,
                    [this, index](bool checked) { typed(index, checked ? "1" : "0"); });
            break;
        }
        case ControlKind::Radio: {
            auto* radio = static_cast<QAbstractButton*>(widget);
            connect(radio, &QAbstractButton::clicked, this,
                    [this, index] { commit(reportedAs(index)); });
            break;
        }
        case ControlKind::DropList:
        case ControlKind::Combo:
            // activated fires only on the user's choice, so showValue setting a choice is never
            // reported.
            connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this,
                    [this, index] { commit(index); });
            break;
        case ControlKind::Button:
            connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                    [this, id = control.id] { push(userAction(UserInput::Kind::Press, id)); });
            break;
        case ControlKind::List:
            watchList(index);
            break;
        case ControlKind::Sheet:
            watchSheet(index);
            break;
        default:
            break;
    }
    // Radios are not focus targets of the window, yet their keys are still handled and reported as
    // their option's, through controlOfWidget_.
    if (focusable(index) || control.kind == ControlKind::Radio) {
        watchKeys(*widget);
    }
}

// Keys go to whichever part of a control has the focus (the line inside a combo or a spin).
void FormWindow::watchKeys(QWidget& widget) {
    widget.installEventFilter(this);
    for (QWidget* part : widget.findChildren<QWidget*>()) {
        part->installEventFilter(this);
        // try_emplace keeps any existing mapping, so a part that is already mapped, such as a
        // radio inside its option, keeps its index.
        controlOfWidget_.try_emplace(part, controlOfWidget_.at(&widget));
    }
}

// A row pressed is chosen at once (the view shows it selected until the window confirms it); a
// double click accepts the list as Enter does.
void FormWindow::watchList(std::size_t index) {
    auto* list = static_cast<ListView*>(controls_[index].widget);
    const int id = description_.controls[index].id;
    connect(list, &QAbstractItemView::pressed, this, [this, id](const QModelIndex& row) {
        // Rows are reported from 1, so the top row (Qt row 0) is 1.
        push(userAction(UserInput::Kind::Choose, id, row.row() + 1));
    });
    connect(list, &QAbstractItemView::doubleClicked, this,
            [this, id] { push(userAction(UserInput::Kind::Press, id)); });
}

// A tab the user chooses is reported with its place among the sheet's tabs; the tabs the window
// shows itself come with the sheet's signals blocked.
void FormWindow::watchSheet(std::size_t index) {
    auto* sheet = static_cast<QTabWidget*>(controls_[index].widget);
    connect(sheet, &QTabWidget::currentChanged, this, [this, index](int tab) {
        // Qt reports -1 when the sheet has no current tab; nothing is reported then or while the
        // window is being disposed.
        if (disposing() || tab < 0) {
            return;
        }
        // known is updated first, so an update carrying the same place is not shown again.
        controls_[index].known = std::to_string(tab + 1);
        push(userAction(UserInput::Kind::Choose, description_.controls[index].id, tab + 1));
    });
}

// A list reads as the prompt before it, else as the tab it is on, else (a list over a sheet,
// shown under each of its tabs) as its window.
void FormWindow::nameLists() {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ControlDescription& list = description_.controls[i];
        // A list that already has an accessible name keeps it.
        if (list.kind != ControlKind::List || !controls_[i].widget->accessibleName().isEmpty()) {
            continue;
        }
        std::string name;
        if (i > 0 && description_.controls[i - 1].kind == ControlKind::Prompt) {
            name = description_.controls[i - 1].text;
        } else {
            for (const ControlDescription& tab : description_.controls) {
                // There is no break, so when several tabs share the name, the last one wins.
                if (tab.kind == ControlKind::Tab &&
                    text::compareNoCase(tab.name, list.parent) == 0) {
                    name = tab.text;
                }
            }
        }
        if (name.empty()) {
            name = description_.title;
        }
        // Mnemonic markers are dropped, so "&Items" reads "Items".
        std::erase(name, '&');
        controls_[i].widget->setAccessibleName(QString::fromStdString(name));
    }
}

std::optional<std::size_t> FormWindow::indexOf(int control) const {
    for (std::size_t i = 0; i < description_.controls.size(); ++i) {
        if (description_.controls[i].id == control) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FormWindow::controlAt(QObject* object) const {
    // The walk climbs the parent chain until it meets the top or runs out of parents. The nearest
    // mapped ancestor wins, so the line inside a combo resolves to the combo. Objects outside this
    // window give nullopt.
    for (QObject* at = object; at != nullptr && at != &top(); at = at->parent()) {
        if (const auto found = controlOfWidget_.find(at); found != controlOfWidget_.end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

void FormWindow::update(int control, const ControlState& state) {
    const auto index = indexOf(control);
    if (!index) {
        return;
    }
    Shown& shown = controls_[*index];
    const auto& described = description_.controls[*index];
    showLook(*shown.widget, described, state);
    // The value is shown again only when it differs from known. An update repeating the agreed
    // value therefore leaves the user's unreported typing in place.
    if (state.value != shown.known) {
        showValue(*shown.widget, described, state.value);
        shown.known = state.value;
    }
    // The control is moved only when its rectangle changed.
    if (!(state.at == shown.state.at)) {
        layout_->move(*index, state.at);
    }
    highlight(*index, state.highlighted && !state.hidden);  // no frame around nothing
    shown.state = state;
}

void FormWindow::setFocus(int control) {
    const auto index = indexOf(control);
    if (!index) {
        return;
    }
    QWidget& target = focusTarget(*index);
    // The target's tab is brought forward first, so the target is showing when it takes the focus.
    bringIntoView(target);
    // focusChanged sees the flag during setFocus and pushes no Focus input for a move the
    // procedure asked for. The control being left is still committed.
    settingFocus_ = true;
    target.setFocus(Qt::OtherFocusReason);
    settingFocus_ = false;
}

// An option gives the focus to its checked radio, else to its first one.
QWidget& FormWindow::focusTarget(std::size_t index) const {
    QWidget* first = nullptr;
    if (isKind(description_.controls[index], ControlKind::Option)) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            // The option's radios are the controls reported as this option, other than itself.
            if (i == index || reportedAs(i) != index) {
                continue;
            }
            auto* radio = static_cast<QAbstractButton*>(controls_[i].widget);
            if (radio->isChecked()) {
                return *radio;
            }
            // Keeps the first radio in description order.
            first = first != nullptr ? first : radio;
        }
    }
    // An option without radios, or any other kind of control, takes the focus on its own widget.
    return first != nullptr ? *first : *controls_[index].widget;
}

// A control on a tab that is not showing brings its tab to the front.
void FormWindow::bringIntoView(QWidget& widget) const {
    // Each level whose parent is a QTabWidget's stack is a page, and it is made current with the
    // sheet's signals blocked, so watchSheet reports nothing. Climbing on handles sheets nested in
    // other sheets' pages.
    for (QWidget* at = &widget; at != nullptr && at != &top(); at = at->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(at->parentWidget());
        auto* sheet = stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (sheet != nullptr && sheet->indexOf(at) >= 0) {
            const QSignalBlocker quiet(sheet);
            sheet->setCurrentWidget(at);
        }
    }
}

void FormWindow::showList(int control, const ListPage& page) {
    const auto index = indexOf(control);
    if (index && isKind(description_.controls[*index], ControlKind::List)) {
        // Unknown ids and controls that are not lists are ignored.
        static_cast<ListView*>(controls_[*index].widget)->showPage(page);
    }
}

void FormWindow::setToolbarButtonDisabled(int button, bool disabled) {
    // The setting is recorded even without a frame. toolbarButtonDisabled gives nullopt only for
    // buttons never set.
    toolbar_[button] = disabled;
    if (frame_) {
        frame_->childToolbarChanged(*this);
    }
}

void FormWindow::arrange(StandardAction action) {
    if (frame_) {
        frame_->arrange(action);
    }
}

void FormWindow::setSizeLimits(const SizeLimits& limits) {
    // A window that is not resizable ignores size limits.
    if (!description_.resizable) {
        return;
    }
    settingSize_ = true;
    limitSize(top(), *viewport_, units_, limits);
    settingSize_ = false;
}

void FormWindow::resizeInside(Size size) {
    settingSize_ = true;
    // knownSize_ is set before resizing, so the viewport's resulting Resize matches it.
    // settingSize_ also covers a size whose pixels round differently.
    knownSize_ = QSize(size.width, size.height);
    // The difference between the top widget and the viewport is added to the unit size. For
    // example, top 420×330 and viewport 400×300 add 20×30 pixels.
    const QSize around = top().size() - viewport_->size();
    const QSize wanted = around + QSize(units_.x(size.width), units_.y(size.height));
    if (description_.resizable) {
        top().resize(wanted);
    } else {
        // A window that is not resizable is fixed at the new size, so the user cannot change it.
        top().setFixedSize(wanted);
    }
    settingSize_ = false;
}

void FormWindow::opened() {
    // knownSize_ stays unset until this point, so resizes during construction and showing are
    // never reported.
    knownSize_ = QSize(units_.xUnits(viewport_->width()), units_.yUnits(viewport_->height()));
}

// A size the window sets itself is known as it is set; only a new size in whole dialog units is
// news to the procedure.
void FormWindow::insideResized(QSize pixels) {
    if (!knownSize_ || disposing()) {
        return;
    }
    const QSize size(units_.xUnits(pixels.width()), units_.yUnits(pixels.height()));
    // A change that rounds to the same whole units, such as a one-pixel drag, is not news.
    if (size == *knownSize_) {
        return;
    }
    // The size is stored even while the window sets it, so the next user resize is compared with
    // that size.
    knownSize_ = size;
    if (!settingSize_) {
        UserInput input = userAction(UserInput::Kind::Resized);
        input.width = size.width();
        input.height = size.height();
        push(std::move(input));
    }
}

std::optional<QPoint> FormWindow::describedPosition() const {
    const Rect& at = description_.at;
    // A position of (0,0) counts as no described position.
    if (at.x == 0 && at.y == 0) {
        return std::nullopt;
    }
    return QPoint(units_.x(at.x), units_.y(at.y));
}

void FormWindow::joinFrame(FrameWindow& frame) {
    frame_ = &frame;
}

std::optional<bool> FormWindow::toolbarButtonDisabled(int button) const {
    const auto found = toolbar_.find(button);
    return found == toolbar_.end() ? std::nullopt : std::optional<bool>(found->second);
}

void FormWindow::activated(bool active) const {
    push(userAction(active ? UserInput::Kind::Activate : UserInput::Kind::Deactivate));
}

void FormWindow::pressToolbarButton(int button) const {
    push(userAction(UserInput::Kind::Press, button));
}

void FormWindow::closing() {
    // The disconnect keeps focus changes during teardown from reaching a closing window.
    disconnect(qApp, &QApplication::focusChanged, this, &FormWindow::focusChanged);
    if (frame_) {
        frame_->childClosing(*this);
    }
}

void FormWindow::focusChanged(QWidget* old, QWidget* now) {
    if (disposing()) {
        return;
    }
    const auto from = controlAt(old);
    const auto to = controlAt(now);
    // Nothing is reported when the focus moves between parts of one control, between radios of one
    // option, or between objects outside the window.
    if (from == to) {
        return;  // within one control, or elsewhere altogether
    }
    // The control being left is committed first, so its Typed input comes before the Focus.
    // followsTyped tells whether one was pushed.
    const bool typed = from && commit(*from);
    if (to && focusable(*to) && !settingFocus_) {
        UserInput focus = userAction(UserInput::Kind::Focus, description_.controls[*to].id);
        focus.followsTyped = typed;
        push(std::move(focus));
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Resize) {
        insideResized(static_cast<QResizeEvent*>(event)->size());
    }
    if (event->type() == QEvent::KeyPress) {
        if (const auto index = controlAt(watched)) {
            const auto& key = *static_cast<QKeyEvent*>(event);
            // A list's character keys are tried first, then the shared keys. Returning true
            // consumes the key, so the widget never sees it.
            return listTyped(*index, key) || keyPressed(*index, key);
        }
    }
    if (event->type() == QEvent::ContextMenu) {
        if (const auto index = controlAt(watched);
            index && isKind(description_.controls[*index], ControlKind::List)) {
            // A context menu on a list reaches the window as a key and is consumed.
            push(userAction(UserInput::Kind::Key, description_.controls[*index].id,
                            kKeyContextMenu));
            return true;
        }
    }
    return QtWindow::eventFilter(watched, event);
}

bool FormWindow::listTyped(std::size_t index, const QKeyEvent& event) {
    const auto& control = description_.controls[index];
    if (!isKind(control, ControlKind::List)) {
        return false;
    }
    // Backspace is handled before the text check, because its text is a control character.
    if (event.key() == Qt::Key_Backspace) {
        push(userAction(UserInput::Kind::Key, control.id, kKeyBackspace));
        return true;
    }
    const std::string typed = text::fromUtf8(event.text().toStdString());
    // Only a key whose converted text is exactly one byte is sent. Control codes below 32, DEL
    // (127) and command chords stay with the list.
    if (isCommand(event) || typed.size() != 1 || static_cast<unsigned char>(typed[0]) < 32 ||
        typed[0] == 127) {
        return false;
    }
    // The code is kKeyCharacter plus the byte; for example, 'a' (97) gives kKeyCharacter + 97.
    push(userAction(UserInput::Kind::Key, control.id,
                    kKeyCharacter + static_cast<unsigned char>(typed[0])));
    return true;
}

bool FormWindow::keyPressed(std::size_t index, const QKeyEvent& event) {
    const auto& control = description_.controls[index];
    // The ditto key is checked first, so it works on every kind of control.
    if (isDittoKey(event)) {
        push(userAction(UserInput::Kind::Key, control.id, kKeyDitto));
        return true;
    }
    if (const int code = listKeyCode(event); code != 0 && isKind(control, ControlKind::List)) {
        push(userAction(UserInput::Kind::Key, control.id, code));
        return true;
    }
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A text control keeps Enter for itself.
            if (control.kind == ControlKind::Text) {
                return false;
            }
            if (control.kind == ControlKind::Button) {
                // click() emits clicked, so the press travels through the Button connection made
                // in watchUser.
                static_cast<QAbstractButton*>(controls_[index].widget)->click();
                return true;
            }
            {
                UserInput enter = userAction(UserInput::Kind::Key, control.id, kKeyEnter);
                // The field's own value is committed before Enter is reported, and the flag says
                // whether a Typed input came first.
                enter.followsTyped = commit(index);
                push(std::move(enter));
            }
            return true;
        case Qt::Key_Escape:
            push(userAction(UserInput::Kind::Key, control.id, kKeyEscape));
            return true;
        case Qt::Key_F1:
            push(userAction(UserInput::Kind::Key, control.id, kKeyF1));
            return true;
        default:
            return false;
    }
}

bool FormWindow::commit(std::size_t index) {
    // A control whose kind takes no value never commits.
    return takesValue(description_.controls[index].kind) &&
           typed(index, widgetValue(*controls_[index].widget, description_.controls[index].kind));
}

bool FormWindow::typed(std::size_t index, std::string value) {
    Shown& shown = controls_[index];
    // An unchanged value pushes nothing and returns false, which callers use as followsTyped.
    if (value == shown.known) {
        return false;
    }
    shown.known = value;
    push(userAction(UserInput::Kind::Typed, description_.controls[index].id, 0, std::move(value)));
    return true;
}

void FormWindow::highlight(std::size_t index, bool on) {
    Shown& shown = controls_[index];
    if (on && shown.marker == nullptr) {
        // The marker is made once on the first highlight and after that only shown or hidden. Its
        // parent is the control's parent.
        shown.marker = new FocusMarker(*shown.widget, units_);
    }
    if (shown.marker != nullptr) {
        shown.marker->setVisible(on);
    }
}

}  // namespace zev
