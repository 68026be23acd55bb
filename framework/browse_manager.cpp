#include "framework/browse_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"
#include "runtime/ui/cursor.h"

namespace zev {
namespace {

constexpr std::uint16_t kRetrievalError = 1;
constexpr std::uint16_t kChangedByAnother = 9;

std::string shownText(const std::optional<Picture>& picture, const Value& value) {
    return std::string(text::clip(picture ? picture->format(value) : value.asText()));
}

}  // namespace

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
        owner.toolbar->Follow(owner.window(), owner.window().focus());
    }
}

void BrowseManager::OrderOnTab(int tab) {
    orderTabs_[CurrentOrder()] = tab;
}

void BrowseManager::AddResetField(const std::string& field) {
    const auto bound = Bindings::ofThisThread().find(field);
    if (!bound) {
        throw std::invalid_argument("la lista no conoce el campo " + field);
    }
    resetFields_[CurrentOrder()].push_back(*bound);
}

std::vector<std::string> BrowseManager::resetValues() const {
    std::vector<std::string> values;
    if (const auto found = resetFields_.find(CurrentOrder()); found != resetFields_.end()) {
        for (const auto& field : found->second) {
            values.push_back(field.read().asText());
        }
    }
    return values;
}

// The list is about to show records again: with the values its range, filter and reset fields
// have now.
void BrowseManager::takeLiveValues() {
    if (IsOpen()) {
        ApplyRange();
    }
    resetValuesShown_ = resetValues();
}

// A list out of view reads nothing. It takes the values it would read with, so it asks for no
// reset meanwhile, and keeps the load it owes; one from the first record covers any page asked
// for after it.
bool BrowseManager::putOff(PendingLoad load) {
    if (activeInvisible || window().showing(list_)) {
        loadPending_.reset();
        return false;
    }
    takeLiveValues();
    if (!loadPending_ || !loadPending_->fromStart) {
        loadPending_ = std::move(load);
    }
    return true;
}

// The load put off while the list was out of view; from the first record when the range or the
// filter's values changed since.
void BrowseManager::loadOwed() {
    const PendingLoad load = *loadPending_;
    if (load.fromStart || FilterStale()) {
        ResetFromStart();
    } else {
        ReloadPage(load.position, load.row);
    }
}

void BrowseManager::AddField(const std::string& field, const std::string& picture,
                             const std::string& title) {
    const auto bound = Bindings::ofThisThread().find(field);
    if (!bound) {
        throw std::invalid_argument("la lista no conoce el campo " + field);
    }
    columns_.push_back({field,
                        title.empty() ? field : title,
                        picture,
                        picture.empty() ? std::nullopt : Picture::parse(picture),
                        *bound,
                        {}});
}

void BrowseManager::Release() {
    toolbox_.Close();
    rows_.clear();
    ViewManager::Release();
}

void BrowseManager::TickColumn(std::size_t column, std::string icon) {
    columns_.at(column).tickIcon = std::move(icon);
}

BrowseManager::Row BrowseManager::rowFromBuffer() const {
    Row row;
    const bool ticks = std::any_of(columns_.begin(), columns_.end(),
                                   [](const Column& c) { return !c.tickIcon.empty(); });
    for (const auto& column : columns_) {
        Value value = column.bound.read();
        if (column.tickIcon.empty()) {
            row.shown.cells.push_back(shownText(column.picture, value));
        } else {
            row.shown.cells.emplace_back();
        }
        if (ticks) {
            const bool ticked = !column.tickIcon.empty() && value.asNumber() == 1;
            row.shown.icons.push_back(ticked ? column.tickIcon : std::string());
        }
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
    if (putOff({})) {
        return;
    }
    const BusyCursor busy;
    takeLiveValues();
    rows_.clear();
    ViewManager::Reset();
    fetch(true, fileLoaded ? std::numeric_limits<int>::max() : itemsToFill_);
    rowsFixed_ = fileLoaded;
    selected_ = rows_.empty() ? 0 : 1;
    show();
}

void BrowseManager::ReloadPage(const TablePosition& position, int row) {
    if (putOff({false, position, row})) {
        return;
    }
    const BusyCursor busy;
    if (fileLoaded) {
        // Every record again, the selection on the same record (or row) as before.
        ResetFromStart();
        const int found = rowOf(position);
        selected_ = found > 0 ? found : std::min(std::max(row, 1), static_cast<int>(rows_.size()));
        show();
        return;
    }
    takeLiveValues();
    rows_.clear();
    rowsFixed_ = false;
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

ListRow BrowseManager::shownRow(std::size_t index) const {
    ListRow row = rows_[index].shown;
    if (oddRowColour_ && index % 2 == 0) {
        row.background = kOddRowBackground;
    }
    return row;
}

void BrowseManager::show() {
    ListPage page;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        page.rows.push_back(shownRow(i));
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
    // A table that cannot read a position again reads on from it instead; what it reads then is
    // another record when this one is gone.
    if (ResetAt(position) != Level::Done) {
        return Level::Reported;
    }
    const Level next = Next();
    if (next == Level::Done && Position() != position) {
        setRuntimeError(kErrorNoRecord);
        return Level::Reported;
    }
    return next;
}

// Reads the selected record again before acting on it. One that another window deleted (or that
// cannot be read) is said so, and the list shows what there is now.
bool BrowseManager::rereadSelected() {
    if (SyncViewRecord() == Level::Done) {
        return true;
    }
    if (selected_ == 0) {
        return false;
    }
    PrimaryFile().Raise(lastRuntimeError().code == kErrorNoRecord ? kChangedByAnother
                                                                  : kRetrievalError);
    ReloadPage();
    RefreshWindow();
    window().select(list_);
    return false;
}

void BrowseManager::scroll(int code) {
    if (rows_.empty()) {
        ViewManager::Reset();
    }
    const int page = itemsToFill_;
    const int count = static_cast<int>(rows_.size());
    if (rowsFixed_) {
        // Every record is loaded, or the rows are in another part's order: scrolling only
        // moves the selection.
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
        for (int key = kKeyCharacter; key <= kKeyCharacter + 255; ++key) {
            if (typedCharacter(key) != '\0') {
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
    if (event.control == list_ && event.code != kEventAlertKey) {
        return onListEvent(event);
    }
    if (event.code == kEventNewSelection && event.control != 0) {
        followTabs();  // a sheet's new tab; other lists may follow it too
        if (loadPending_ && window().showing(list_)) {
            loadOwed();  // the tab shows this list now
            RefreshWindow();
        }
        return Level::Done;
    }
    if (event.code == kEventAlertKey) {
        return onAlertKey(event);
    }
    if (event.code == kEventAccepted && event.control != 0) {
        return onButton(event.control);
    }
    return Level::Done;
}

Level BrowseManager::onListEvent(const Event& event) {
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
        case kEventAccepted:  // a double click or Enter on a row
            if (selecting && selectControl != 0) {
                window().post(kEventAccepted, selectControl);
            } else if (changeControl != 0) {
                window().post(kEventAccepted, changeControl);
            }
            return kHandled;
        default:
            return Level::Done;
    }
}

// The popup's key, a locator's characters, and the keys that stand for the list's buttons: all
// of them only while this list has the focus.
Level BrowseManager::onAlertKey(const Event& event) {
    if (event.control != list_) {
        return Level::Done;
    }
    if (event.key == kKeyContextMenu && usePopup) {
        askPopup();
        return kHandled;
    }
    if (const Level located = locatorKey(event.key); located != Level::Done) {
        return located;
    }
    const int button = event.key == kKeyInsert       ? insertControl
                       : event.key == kKeyCtrlEnter  ? changeControl
                       : event.key == kKeyDelete     ? deleteControl
                       : event.key == kKeyShiftEnter ? viewControl
                                                     : 0;
    if (button == 0) {
        return Level::Done;
    }
    window().post(kEventAccepted, button);
    return kHandled;
}

Level BrowseManager::onButton(int control) {
    if (const Level located = locatorEntry(control); located != Level::Done) {
        return located;
    }
    const struct {
        int control;
        Request request;
    } requests[] = {{insertControl, Request::Insert},
                    {changeControl, Request::Change},
                    {deleteControl, Request::Delete},
                    {viewControl, Request::View}};
    for (const auto& button : requests) {
        if (button.control != 0 && control == button.control) {
            owner_->Update();
            Ask(button.request);
            return kHandled;
        }
    }
    if (printControl != 0 && control == printControl) {
        print();
    } else if (toolControl != 0 && control == toolControl) {
        PopupMenu popup;
        buildPopup(popup);
        toolbox_.Start(errors_, popup.Items(), window().input());
    } else if (queryControl != 0 && control == queryControl) {
        Query();
    } else if (selectControl != 0 && control == selectControl && selecting) {
        if (rereadSelected()) {
            owner_->SetOutcome(Response::Completed);
        }
    } else {
        return Level::Done;
    }
    return kHandled;
}

void BrowseManager::print() {
    if (!rereadSelected()) {
        return;
    }
    if (printProcedure != 0) {
        owner_->RunChild(printProcedure, Request::Print);
    }
    SyncBuffer();
}

Response BrowseManager::Ask(Request request) {
    if (request == Request::Insert) {
        PrepareRecord();
    } else if (!rereadSelected()) {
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
    if (IsOpen()) {
        ApplyRange();  // whether the record is in the view is judged by the values of now
    }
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

// The order whose tab its sheet shows becomes the list's when it is not already, with its own
// range and filters applied again and nothing typed for a locator; the selected record stays
// selected where the new order has it. Says whether the order changed.
bool BrowseManager::followTabs() {
    std::size_t order = 0;
    for (const auto& [number, tab] : orderTabs_) {
        const auto* described = window().describe(tab);
        const int sheet = described != nullptr ? window().control(described->parent) : 0;
        if (sheet != 0 && window().chosenTab(sheet) == tab) {
            order = number;
        }
    }
    if (order == 0 || order == CurrentOrder()) {
        return false;
    }
    const bool kept = selected_ > 0 && SyncViewRecord() == Level::Done;
    clearLocator();
    SelectOrder(order);
    clearLocator();
    const TablePosition at = kept ? Position() : TablePosition{};
    if (IsOpen()) {
        ApplyOrder();
        ApplyFilter();
    }
    ReloadPage(at, std::max(selected_, 1));
    RefreshWindow();
    return true;
}

// Other values of the range or the filter give other records, shown from the first; a changed
// reset field shows the page again around the selected record. A load owed since the list was
// out of view is done once it shows.
void BrowseManager::Reset(bool force) {
    if (followTabs()) {
        return;
    }
    if (loadPending_) {
        loadOwed();
        return;
    }
    if (!force && !NeedsReset()) {
        return;
    }
    if (FilterStale()) {
        ResetFromStart();
    } else {
        ReloadPage();
    }
}

bool BrowseManager::NeedsReset() const {
    return FilterStale() || resetValues() != resetValuesShown_;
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
