#include "framework/browse_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"
#include "runtime/ui/cursor.h"

namespace zev {
namespace {

constexpr int kKeyInsert = 45;
constexpr int kKeyDelete = 46;
constexpr int kKeyCtrlEnter = 525;
constexpr int kKeyShiftEnter = 269;
constexpr int kKeySpace = 32;
constexpr std::size_t kShadowChars = 40;

bool typedCharacter(int key) {
    return (key >= kKeySpace && key < 127) || (key >= 160 && key <= 255);
}

std::string shownText(const std::optional<Picture>& picture, const Value& value) {
    std::string text;
    if (!picture) {
        text = value.asText();
    } else if (picture->kind() == PictureKind::Text || value.isText()) {
        text = picture->format(value.asText());
    } else {
        text = picture->format(value.asNumber());
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace

void BrowseToolbarTarget::DisplayButtons(Window& window) {
    const auto usable = [&window](int control) {
        return control != 0 && !window.state(control).disabled && !window.state(control).hidden;
    };
    window.setToolbarButtonDisabled(kToolbarInsert, !usable(browse_.insertControl));
    window.setToolbarButtonDisabled(kToolbarChange, !usable(browse_.changeControl));
    window.setToolbarButtonDisabled(kToolbarDelete, !usable(browse_.deleteControl));
    window.setToolbarButtonDisabled(kToolbarSelect,
                                    !(browse_.selecting && usable(browse_.selectControl)));
    for (int button = kToolbarFirstNavigation; button <= kToolbarLastNavigation; ++button) {
        window.setToolbarButtonDisabled(button, false);
    }
    window.setToolbarButtonDisabled(kToolbarDitto, true);
    window.setToolbarButtonDisabled(kToolbarHelp, false);
}

Level BrowseToolbarTarget::TakeEvent(Window& window, int button) {
    // The navigation buttons, from 3005 on: to the end, to the start, page down, page up, one
    // down, one up, locate.
    constexpr int kNavigation[] = {kEventScrollBottom, kEventScrollTop,  kEventPageDown,
                                   kEventPageUp,       kEventScrollDown, kEventScrollUp,
                                   kEventLocate};
    switch (button) {
        case kToolbarInsert:
            window.post(kEventAccepted, browse_.insertControl);
            return kHandled;
        case kToolbarChange:
            window.post(kEventAccepted, browse_.changeControl);
            return kHandled;
        case kToolbarDelete:
            window.post(kEventAccepted, browse_.deleteControl);
            return kHandled;
        case kToolbarSelect:
            browse_.owner_->Update();
            browse_.SyncViewRecord();
            browse_.owner_->SetOutcome(Response::Completed);
            return kHandled;
        case kToolbarHelp: {
            UserInput help;
            help.kind = UserInput::Kind::Key;
            help.code = kKeyF1;
            window.input()->push(std::move(help));
            return kHandled;
        }
        default:
            break;
    }
    if (button >= kToolbarFirstNavigation && button <= kToolbarLastNavigation) {
        window.post(kNavigation[button - kToolbarFirstNavigation], browse_.list_);
        return kHandled;
    }
    return Level::Done;
}

void BrowseManager::Init(WindowController& owner, int listControl, RelationManager& primary) {
    ViewManager::Init(primary);
    owner_ = &owner;
    list_ = listControl;
    if (const auto* described = owner.window().describe(listControl)) {
        itemsToFill_ = visibleRows(*described);
    }
    selecting = owner.request == Request::Select;
    owner.AddItem(*this, true);
    if (owner.toolbar != nullptr) {
        owner.toolbar->AddTarget(listControl, toolbarTarget_);
        owner.toolbar->SetTarget(owner.window(), listControl);
    }
}

void BrowseManager::AddField(const std::string& field, const std::string& picture,
                             const std::string& title) {
    const auto bound = Bindings::ofThisThread().find(field);
    if (!bound) {
        throw std::invalid_argument("la lista no conoce el campo " + field);
    }
    columns_.push_back({field, title.empty() ? field : title, picture,
                        picture.empty() ? std::nullopt : Picture::parse(picture), *bound});
}

void BrowseManager::AddLocator(BrowseLocator locator) {
    locators_[CurrentOrder()] = std::move(locator);
}

BrowseLocator* BrowseManager::locator() {
    const auto found = locators_.find(CurrentOrder());
    return found == locators_.end() ? nullptr : &found->second;
}

// A key typed on the list: a step locator jumps by it, an incremental or filtered one adds it to
// what was typed (Backspace takes the last character back).
Level BrowseManager::locatorKey(int key) {
    BrowseLocator* typedFor = locator();
    if (typedFor == nullptr || typedFor->control != 0 ||
        (!typedCharacter(key) && key != kKeyBackspace)) {
        return Level::Done;
    }
    if (typedFor->kind == LocatorKind::Step) {
        if (typedCharacter(key)) {
            locate(text::toUtf8(std::string(1, static_cast<char>(key))));
        }
        return kHandled;
    }
    std::string shadow = text::fromUtf8(typedFor->shadow);
    if (key == kKeyBackspace) {
        if (!shadow.empty()) {
            shadow.pop_back();
        }
    } else if (shadow.size() < kShadowChars) {
        shadow += static_cast<char>(key);
    }
    typedFor->shadow = text::toUtf8(shadow);
    if (typedFor->kind == LocatorKind::Filtered) {
        filterBy(*typedFor);
    } else {
        locate(typedFor->shadow);
    }
    return kHandled;
}

// Shows the list from the first record whose free key component is at or after `typed`.
void BrowseManager::locate(const std::string& typed) {
    const std::size_t free = FreeComponent();
    BrowseLocator* current = locator();
    if (free == 0 || current == nullptr) {
        return;
    }
    FileManager& file = PrimaryFile();
    const std::size_t key = Order().key;
    const std::string value =
        current->noCase ? text::toUtf8(text::upper(text::fromUtf8(typed))) : typed;
    file.Buffer().write(file.KeyComponentField(key, free), Value::text(value));
    file.ClearKey(key, free + 1, file.KeyComponentCount(key), false);
    const BusyCursor busy;
    rows_.clear();
    ResetAtKeyValues();
    fetch(true, itemsToFill_);
    if (rows_.empty()) {
        ViewManager::Reset();
        fetch(false, itemsToFill_);  // past the last record: the last page
    }
    selected_ = rows_.empty() ? 0 : 1;
    show();
}

void BrowseManager::filterBy(BrowseLocator& typedFor) {
    FileManager& file = PrimaryFile();
    const std::size_t key = Order().key;
    const std::size_t free = FreeComponent();
    if (free == 0) {
        return;
    }
    const std::string name = file.KeyComponentName(key, free);
    SetFilter(filteredLocatorExpression(name, typedFor.shadow, typedFor.floatRight),
              kLocatorFilter);
    SetPrefixRange(typedFor.floatRight ? std::string() : typedFor.shadow);
    ApplyFilter();
    file.Buffer().write(file.KeyComponentField(key, free), Value::text(typedFor.shadow));
    if (typedFor.control != 0) {
        window().display(typedFor.control);
    }
    ResetFromStart();
}

void BrowseManager::Release() {
    toolbox_.Close();
    rows_.clear();
    ViewManager::Release();
}

BrowseManager::Row BrowseManager::rowFromBuffer() const {
    Row row;
    for (const auto& column : columns_) {
        Value value = column.bound.read();
        row.shown.cells.push_back(shownText(column.picture, value));
        row.values.push_back(std::move(value));
    }
    row.position = Position();
    return row;
}

// Reads up to `count` records past the page's last row (forward) or before its first
// (backward), adding them at that end and dropping rows at the other end past a page; returns
// how many were read.
int BrowseManager::fetch(bool forward, int count) {
    if (!IsOpen()) {
        Open();
    }
    // An empty page reads on from wherever the view was placed.
    bool skipAnchor = false;
    if (!rows_.empty()) {
        ResetAt(forward ? rows_.back().position : rows_.front().position);
        skipAnchor = true;
    }
    const bool scan = quickScan && count > 1;
    if (scan) {
        Primary()->SetFastScan(true);
    }
    int read = 0;
    while (read < count) {
        const Level level = forward ? Next() : Previous();
        if (level == Level::Fatal) {
            owner_->SetOutcome(Response::Cancelled);
            break;
        }
        if (level != Level::Done) {
            break;
        }
        Row row = rowFromBuffer();
        if (skipAnchor) {
            skipAnchor = false;
            if (row.position == (forward ? rows_.back().position : rows_.front().position)) {
                continue;
            }
        }
        if (forward) {
            rows_.push_back(std::move(row));
        } else {
            rows_.push_front(std::move(row));
        }
        ++read;
        if (!fileLoaded && static_cast<int>(rows_.size()) > itemsToFill_) {
            if (forward) {
                rows_.pop_front();
            } else {
                rows_.pop_back();
            }
        }
    }
    if (scan) {
        Primary()->SetFastScan(false);
    }
    return read;
}

void BrowseManager::ResetFromStart() {
    const BusyCursor busy;
    rows_.clear();
    ViewManager::Reset();
    fetch(true, fileLoaded ? std::numeric_limits<int>::max() : itemsToFill_);
    selected_ = rows_.empty() ? 0 : 1;
    show();
}

void BrowseManager::ReloadPage(const TablePosition& position, int row) {
    const BusyCursor busy;
    if (fileLoaded) {
        // Every record again, the selection on the same record (or row) as before.
        ResetFromStart();
        const int found = rowOf(position);
        selected_ = found > 0 ? found : std::min(std::max(row, 1), static_cast<int>(rows_.size()));
        show();
        return;
    }
    rows_.clear();
    if (position.empty() || ResetAt(position) != Level::Done) {
        ResetFromStart();
        return;
    }
    if (Next() == Level::Done) {
        rows_.push_back(rowFromBuffer());
        // Rows before the record up to its row index, then the rest of the page after it.
        fetch(false, retainRow ? std::max(row, 1) - 1 : 0);
        fetch(true, itemsToFill_ - static_cast<int>(rows_.size()));
        fetch(false, itemsToFill_ - static_cast<int>(rows_.size()));
    } else {
        ViewManager::Reset();  // the record and all after it are gone: the last page
        fetch(false, itemsToFill_);
    }
    const int found = rowOf(position);
    selected_ =
        rows_.empty() ? 0 : (found > 0 ? found : std::min(row, static_cast<int>(rows_.size())));
    if (selected_ == 0 && !rows_.empty()) {
        selected_ = 1;
    }
    if (rows_.empty()) {
        clearRecord(PrimaryFile().Buffer());
    }
    show();
}

void BrowseManager::ReloadPage() {
    const TablePosition position =
        selected_ > 0 ? rows_[static_cast<std::size_t>(selected_ - 1)].position : TablePosition{};
    ReloadPage(position, selected_);
}

int BrowseManager::rowOf(const TablePosition& position) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].position == position) {
            return static_cast<int>(i + 1);
        }
    }
    return 0;
}

void BrowseManager::show() {
    ListPage page;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ListRow row = rows_[i].shown;
        if (oddRowColour_ && i % 2 == 0) {
            row.background = kOddRowBackground;
        }
        page.rows.push_back(std::move(row));
    }
    page.selected = selected_;
    window().showList(list_, std::move(page));
    SyncBuffer();
}

void BrowseManager::SyncBuffer() {
    if (selected_ == 0 || rows_.empty()) {
        for (const auto& column : columns_) {
            column.bound.write(column.bound.read().isText() ? Value::text("") : Value::number(0));
        }
        return;
    }
    const Row& row = rows_[static_cast<std::size_t>(selected_ - 1)];
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        columns_[i].bound.write(row.values[i]);
    }
}

Level BrowseManager::SyncViewRecord() {
    if (selected_ == 0) {
        return Level::NotDone;
    }
    const TablePosition& position = rows_[static_cast<std::size_t>(selected_ - 1)].position;
    PrimaryFile().Driver().watch();
    const Level level = PrimaryFile().RegetQuiet(position);
    if (level == Level::Done || lastRuntimeError().code != kErrorNotSupported) {
        return level;
    }
    // A table that cannot read a position again reads on from it instead.
    ResetAt(position);
    return Next();
}

void BrowseManager::scroll(int code) {
    if (rows_.empty()) {
        ViewManager::Reset();
    }
    const int page = itemsToFill_;
    const int count = static_cast<int>(rows_.size());
    if (fileLoaded) {
        // Every record is loaded: scrolling only moves the selection.
        const int moves[] = {0, 0, 0, -1, 1, -page, page};
        selected_ = code == kEventScrollTop      ? 1
                    : code == kEventScrollBottom ? count
                                                 : selected_ + moves[code];
        selected_ = std::clamp(selected_, count == 0 ? 0 : 1, count);
        show();
        return;
    }
    switch (code) {
        case kEventScrollUp:
            if (selected_ > 1) {
                --selected_;
            } else {
                fetch(false, 1);
                selected_ = rows_.empty() ? 0 : 1;
            }
            break;
        case kEventScrollDown:
            if (selected_ < count) {
                ++selected_;
            } else {
                fetch(true, 1);
                selected_ = static_cast<int>(rows_.size());
            }
            break;
        case kEventPageUp:
            if (fetch(false, page) == 0) {
                selected_ = rows_.empty() ? 0 : 1;
            }
            break;
        case kEventPageDown:
            if (fetch(true, page) == 0) {
                selected_ = static_cast<int>(rows_.size());
            }
            break;
        case kEventScrollTop:
            ResetFromStart();
            return;
        case kEventScrollBottom:
            rows_.clear();
            ViewManager::Reset();
            fetch(false, page);
            selected_ = static_cast<int>(rows_.size());
            break;
        default:
            return;
    }
    show();
}

void BrowseManager::RegisterKeys(Window& window) {
    // Every list takes these two keys for itself.
    window.addAlertKey(5);
    window.addAlertKey(130);
    if (usePopup) {
        window.addAlertKey(kKeyContextMenu);
    }
    for (const auto& [order, typedFor] : locators_) {
        if (typedFor.control != 0) {
            continue;
        }
        for (int key = kKeySpace; key <= 255; ++key) {
            if (typedCharacter(key)) {
                window.addAlertKey(key);
            }
        }
        window.addAlertKey(kKeyBackspace);
    }
    if (insertControl != 0) {
        window.addAlertKey(kKeyInsert);
    }
    if (changeControl != 0) {
        window.addAlertKey(kKeyCtrlEnter);
    }
    if (deleteControl != 0) {
        window.addAlertKey(kKeyDelete);
    }
    if (viewControl != 0) {
        window.addAlertKey(kKeyShiftEnter);
    }
}

Level BrowseManager::OnEvent(const Event& event) {
    if (event.control == list_) {
        switch (event.code) {
            case kEventNewSelection:
                selected_ = window().selectedRow(list_);
                SyncBuffer();
                return Level::Done;
            case kEventScrollUp:
            case kEventScrollDown:
            case kEventPageUp:
            case kEventPageDown:
            case kEventScrollTop:
            case kEventScrollBottom:
                scroll(event.code);
                return kHandled;
            case kEventAccepted:
                if (selecting && selectControl != 0) {
                    window().post(kEventAccepted, selectControl);
                } else if (changeControl != 0) {
                    window().post(kEventAccepted, changeControl);
                }
                return kHandled;
            default:
                break;
        }
    }
    if (event.code == kEventAlertKey && event.control == list_ && event.key == kKeyContextMenu &&
        usePopup) {
        askPopup();
        return kHandled;
    }
    if (event.code == kEventAlertKey && event.control == list_) {
        if (const Level located = locatorKey(event.key); located != Level::Done) {
            return located;
        }
    }
    if (BrowseLocator* typedFor = locator(); typedFor != nullptr && typedFor->control != 0 &&
                                             event.code == kEventAccepted &&
                                             event.control == typedFor->control) {
        typedFor->shadow = window().state(typedFor->control).value;
        if (typedFor->kind == LocatorKind::Filtered) {
            filterBy(*typedFor);
        } else {
            locate(typedFor->shadow);
        }
        return kHandled;
    }
    if (event.code == kEventAlertKey) {
        const int button = event.key == kKeyInsert       ? insertControl
                           : event.key == kKeyCtrlEnter  ? changeControl
                           : event.key == kKeyDelete     ? deleteControl
                           : event.key == kKeyShiftEnter ? viewControl
                                                         : 0;
        if (button != 0) {
            window().post(kEventAccepted, button);
            return kHandled;
        }
        return Level::Done;
    }
    if (event.code != kEventAccepted || event.control == 0) {
        return Level::Done;
    }
    const struct {
        int control;
        Request request;
    } buttons[] = {{insertControl, Request::Insert},
                   {changeControl, Request::Change},
                   {deleteControl, Request::Delete},
                   {viewControl, Request::View}};
    for (const auto& button : buttons) {
        if (button.control != 0 && event.control == button.control) {
            owner_->Update();
            Ask(button.request);
            return kHandled;
        }
    }
    if (printControl != 0 && event.control == printControl) {
        print();
        return kHandled;
    }
    if (toolControl != 0 && event.control == toolControl) {
        PopupMenu popup;
        buildPopup(popup);
        toolbox_.Start(popup.Items(), window().input());
        return kHandled;
    }
    if (queryControl != 0 && event.control == queryControl) {
        Query();
        return kHandled;
    }
    if (selectControl != 0 && event.control == selectControl && selecting) {
        SyncViewRecord();
        owner_->SetOutcome(Response::Completed);
        return kHandled;
    }
    return Level::Done;
}

// The popup mirrors the list's buttons (an item only where its button is), then the query with
// the recent queries, the choice when choosing, and the navigation of the toolbar.
void BrowseManager::buildPopup(PopupMenu& popup) {
    popup.Init(window());
    const struct {
        int control;
        const char* name;
        const char* text;
    } buttons[] = {{insertControl, "Agregar", "&Agregar"},
                   {changeControl, "Cambiar", "&Cambiar"},
                   {deleteControl, "Borrar", "&Borrar"},
                   {viewControl, "Ver", "&Ver"},
                   {printControl, "Imprime", "&Imprime"}};
    for (const auto& button : buttons) {
        if (button.control != 0) {
            popup.AddItemMimic(button.name, button.control, button.text);
        }
    }
    popup.AddSeparator();
    if (queryControl != 0) {
        popup.AddItemMimic("Consulta", queryControl, "&Consulta");
        for (std::size_t i = 0; i < recentQueries_.size(); ++i) {
            popup.AddItem("ConsultaReciente" + std::to_string(i + 1), recentQueries_[i], 2);
        }
        popup.AddItem("ConsultaVer", "Ver", 2);
        popup.AddItem("ConsultaLimpiar", "L&impiar", 2);
    }
    if (selecting && selectControl != 0) {
        popup.AddItemMimic("Elegir", selectControl, "&Elegir");
    }
    popup.AddItem("Herramientas", "&Herramientas");
    const struct {
        const char* name;
        const char* text;
        int event;
    } navigation[] = {{"Primero", "&Primero", kEventScrollTop},
                      {"Anterior", "&Anterior", kEventScrollUp},
                      {"Siguiente", "&Siguiente", kEventScrollDown},
                      {"Ultimo", "&Ultimo", kEventScrollBottom}};
    for (const auto& step : navigation) {
        PopupItem item;
        item.name = step.name;
        item.text = step.text;
        item.depth = 2;
        item.controlId = list_;
        item.event = step.event;
        popup.AddItem(std::move(item));
    }
}

void BrowseManager::askPopup() {
    PopupMenu popup;
    buildPopup(popup);
    const std::string chosen = popup.Ask();
    if (chosen == "ConsultaLimpiar") {
        SetFilter("", kQueryFilter);
        ApplyFilter();
        ResetFromStart();
        RefreshWindow();
    } else if (chosen == "ConsultaVer") {
        showMessage({.title = "Consulta",
                     .text = FilterText().empty() ? "Sin consulta" : FilterText(),
                     .icon = MessageIcon::Information});
    } else if (chosen.rfind("ConsultaReciente", 0) == 0) {
        const std::size_t n = std::stoul(chosen.substr(16)) - 1;
        if (n < recentQueries_.size()) {
            SetFilter(recentQueries_[n], kQueryFilter);
            ApplyFilter();
            ResetFromStart();
            RefreshWindow();
        }
    }
}

void BrowseManager::print() {
    if (SyncViewRecord() != Level::Done) {
        return;
    }
    if (printProcedure != 0) {
        owner_->RunChild(printProcedure, Request::Print);
    }
    SyncBuffer();
}

void BrowseManager::Query() {
    constexpr std::size_t kRecentQueries = 10;
    std::vector<QueryColumn> columns;
    for (const auto& column : columns_) {
        columns.push_back({column.title, column.field, column.pictureText,
                           column.bound.isMemo() ? FieldType::Text : column.bound.type()});
    }
    const auto values = askQuery(columns, {});
    if (!values) {
        return;
    }
    const auto query = buildQuery(columns, *values, errors_);
    if (!query) {
        return;
    }
    SetFilter(*query, kQueryFilter);
    ApplyFilter();
    if (!query->empty()) {
        std::erase(recentQueries_, *query);
        recentQueries_.push_front(*query);
        if (recentQueries_.size() > kRecentQueries) {
            recentQueries_.pop_back();
        }
    }
    if (queryResultControl != 0) {
        window().setValue(queryResultControl, *query);
    }
    ResetFromStart();
    RefreshWindow();
}

Response BrowseManager::Ask(Request request) {
    if (request == Request::Insert) {
        PrepareRecord();
    } else if (SyncViewRecord() != Level::Done) {
        return Response::Cancelled;
    }
    const Response response =
        askProcedure != 0 ? owner_->RunChild(askProcedure, request) : Response::Cancelled;
    afterRequest(request, response);
    return response;
}

// After the form: a deleted record, or one that left the filter, leaves the list; any other
// completed record is shown with the page around it.
void BrowseManager::afterRequest(Request request, Response response) {
    if (response == Response::Completed) {
        if (request == Request::Delete || !Satisfies()) {
            // The record left the view: the page is shown where it was, around its neighbour.
            const auto at = static_cast<std::size_t>(selected_);
            TablePosition neighbour;
            if (at > 0 && at < rows_.size()) {
                neighbour = rows_[at].position;
            } else if (at >= 2) {
                neighbour = rows_[at - 2].position;
            }
            ReloadPage(neighbour, selected_);
        } else {
            ReloadPage(Position(), std::max(selected_, 1));
        }
    }
    RefreshWindow();
    window().select(list_);
}

void BrowseManager::Reset(bool force) {
    if (force || NeedsReset()) {
        ApplyRange();
        ReloadPage();
    }
}

bool BrowseManager::NeedsReset() const {
    return false;
}

void BrowseManager::RefreshWindow() {
    const bool hasRows = !rows_.empty();
    for (const int control : {changeControl, deleteControl, viewControl, printControl}) {
        if (control != 0) {
            window().setDisabled(control, !hasRows);
        }
    }
    if (selectControl != 0) {
        if (selecting) {
            window().setDisabled(selectControl, !hasRows || owner_->request != Request::Select);
        } else if (hideSelect) {
            window().setDisabled(selectControl, true);
            window().setHidden(selectControl, true);
        }
    }
    if (owner_->toolbar != nullptr && owner_->toolbar->Current() == &toolbarTarget_) {
        toolbarTarget_.DisplayButtons(window());
    }
    show();
}

}  // namespace zev
