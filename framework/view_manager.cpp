/*
 * Builds a ranged, filtered view over one primary table and reads through it. AddOrder adds orders
 * numbered from 1, and current_ holds the current one; ranges, order text and filters attach to
 * the current order. Open matches the order text to a key, joins ranges and filters into one
 * expression that the driver receives as SQL, and resets. Next and Previous position the table on
 * the first read, then read until a record lies past the range or prefix. Records are filtered one
 * by one only when the driver refused the SQL. ApplyRange re-filters only when range values or
 * filter parameters changed.
 */
#include "framework/view_manager.h"

#include <algorithm>

#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

constexpr std::uint16_t kRetrievalError = 1;
constexpr std::uint16_t kViewError = 43;

// A value as the filter language writes it: text quoted, numbers plain.
std::string literal(const Value& value) {
    // Any value that is not text is written through numberText.
    if (!value.isText()) {
        return numberText(value.asNumber());
    }
    return quotedLiteral(std::string(text::clip(value.asText())));
}

bool sameValues(const std::vector<Value>& a, const std::vector<Value>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Value& x, const Value& y) {
        // Values are equal only when both are text or both are not, and their text forms match.
        return x.isText() == y.isText() && x.asText() == y.asText();
    });
}

std::string join(const std::vector<std::string>& parts, const char* separator) {
    std::string joined;
    for (const auto& part : parts) {
        // The separator goes only between parts: {"a","b"} with " AND " gives "a AND b".
        joined += (joined.empty() ? "" : separator) + part;
    }
    return joined;
}

// Key order between two values of one component: text ignoring trailing blanks (and case when
// the key ignores it), numbers by value.
int compareInKey(const Value& a, const Value& b, bool noCase) {
    // If either side is text, both are compared as text.
    if (a.isText() || b.isText()) {
        const std::string x = text::fromUtf8(a.asText());
        const std::string y = text::fromUtf8(b.asText());
        return noCase ? text::compareNoCase(x, y) : text::compare(x, y);
    }
    const double x = a.asNumber();
    const double y = b.asNumber();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

ViewManager::~ViewManager() {
    // The qualified call runs this class's Release even from the destructor.
    ViewManager::Release();
}

void ViewManager::Init(RelationManager& primary) {
    primary_ = &primary;
    released_ = false;
    // The filters name the table's fields: the view's thread knows them while it lives.
    Bindings::ofThisThread().bindRecord(primary.Me().Buffer());
    primary.Open();
    // used_ tells Release that it must close the primary.
    used_ = true;
}

void ViewManager::Release() {
    // Release runs once; after an explicit Release, the destructor does nothing.
    if (released_) {
        return;
    }
    released_ = true;
    // force clears the driver's filter even when the view was never opened.
    Close(true);
    orders_.clear();
    if (used_ && primary_ != nullptr) {
        primary_->Close();
        used_ = false;
    }
}

std::size_t ViewManager::AddOrder(std::size_t key) {
    ViewOrder order;
    order.key = key;
    order.order = PrimaryFile().KeyOrderText(key);
    orders_.push_back(std::move(order));
    // Order numbers start at 1: the first AddOrder returns 1 and makes it current.
    current_ = orders_.size();
    return current_;
}

void ViewManager::AddRange(const BoundField& limit) {
    ViewOrder& order = Order();
    if (order.rangeKind == RangeKind::None) {
        order.rangeKind = RangeKind::Single;
    }
    // Each limit takes the next component: AddRange(x) then AddRange(y) ranges components 1 and 2
    // for equality.
    order.ranges.push_back({order.ranges.size() + 1, limit});
}

void ViewManager::AddRange(const BoundField& low, const BoundField& high) {
    ViewOrder& order = Order();
    order.rangeKind = RangeKind::Between;
    const std::size_t free = order.ranges.size() + 1;
    // Low and high share one component number, so FilterText reads the last two entries as >= and
    // <=.
    order.ranges.push_back({free, low});
    order.ranges.push_back({free, high});
}

void ViewManager::AddRelationRange(const std::vector<BoundField>& parentFields) {
    ViewOrder& order = Order();
    order.rangeKind = RangeKind::Relation;
    // A relation range replaces any earlier ranges, with one component per parent field, in order.
    order.ranges.clear();
    for (const auto& field : parentFields) {
        order.ranges.push_back({order.ranges.size() + 1, field});
    }
}

bool ViewManager::SelectOrder(std::size_t order) {
    // Returns false for the order already current, for 0 and for numbers past the last.
    if (order == current_ || order == 0 || order > orders_.size()) {
        return false;
    }
    current_ = order;
    prefix_.clear();  // it was for the other order's free component
    return true;
}

void ViewManager::SetOrder(const std::string& order) {
    Order().order = order;
}

void ViewManager::ExtendOrder(const std::string& text) {
    std::string order = Order().order;
    if (order.empty()) {
        order = text;
    } else if (!text.empty() && text.front() == '*') {
        order = text.substr(1);
    } else if (!text.empty()) {
        order += "," + text;
    }
    SetOrder(order);
}

void ViewManager::SetFilter(const std::string& text, const std::string& id) {
    auto& filters = Order().filters;
    // Filters are keyed by id. Empty text removes the filter; otherwise the text is replaced in
    // place, keeping the filters' order.
    for (auto it = filters.begin(); it != filters.end(); ++it) {
        if (it->id == id) {
            if (text.empty()) {
                filters.erase(it);
            } else {
                it->text = text;
            }
            return;
        }
    }
    if (!text.empty()) {
        filters.push_back({id, text});
    }
}

std::vector<std::string> ViewManager::rangeValues() const {
    std::vector<std::string> values;
    for (const auto& pair : orders_.at(current_ - 1).ranges) {
        // Limits are read at call time, so the values follow their bound fields.
        values.push_back(literal(pair.limit.read()));
    }
    return values;
}

std::string ViewManager::FilterText() const {
    const ViewOrder& order = orders_.at(current_ - 1);
    const FileManager& file = primary_->Me();
    const std::vector<std::string> values = rangeValues();
    std::vector<std::string> parts;
    const std::size_t pairs = order.ranges.size();
    // Between needs at least two pairs: ranges [c1=X, c2 low L, c2 high H] give "N1 = X AND N2 >=
    // L AND N2 <= H".
    const bool between = order.rangeKind == RangeKind::Between && pairs >= 2;
    for (std::size_t i = 0; i < pairs; ++i) {
        const std::string name = file.KeyComponentName(order.key, order.ranges[i].component);
        if (between && i == pairs - 2) {
            parts.push_back(name + " >= " + values[i]);
        } else if (between && i == pairs - 1) {
            parts.push_back(name + " <= " + values[i]);
        } else if (order.rangeKind != RangeKind::None) {
            parts.push_back(name + " = " + values[i]);
        }
    }
    std::string text = join(parts, " AND ");
    for (const auto& filter : order.filters) {
        // Each filter is put in parentheses and ANDed onto the range text.
        text += (text.empty() ? "(" : " AND (") + filter.text + ")";
    }
    return text;
}

Level ViewManager::Open() {
    if (opened_) {
        return Level::Done;
    }
    opened_ = true;
    // ApplyOrder's level is not returned; only the filter's level is.
    ApplyOrder();
    const Level level = ApplyFilter();
    // Clearing started_ makes the first read position from the range or the key's start.
    Reset();
    return level;
}

void ViewManager::Close(bool force) {
    if (opened_ || force) {
        opened_ = false;
        filter_.reset();
        testEachRecord_ = false;
        // The driver's filter is cleared only while the driver is open.
        if (primary_ != nullptr && PrimaryFile().Driver().isOpen()) {
            PrimaryFile().Driver().setFilter("", {});
        }
    }
}

Level ViewManager::ApplyOrder() {
    ViewOrder& order = Order();
    const FileManager& file = PrimaryFile();
    for (std::size_t key = 0; key < file.KeyCount(); ++key) {
        // The first key whose order text matches, ignoring case, becomes the order's key.
        if (text::compareNoCase(file.KeyOrderText(key), order.order) == 0) {
            order.key = key;
            return Level::Done;
        }
    }
    // The tables read along their keys only; another order keeps the order's own key.
    errors_.NoteText(order.order);
    errors_.Raise(kViewError);
    // The order text falls back to the text of the key the order already had.
    order.order = file.KeyOrderText(order.key);
    return Level::Reported;
}

// The SQL column of a name of the primary table's own fields; nullopt for any other name.
std::optional<std::string> ViewManager::columnOf(std::string_view name) const {
    const auto& layout = primary_->Me().Definition().layout();
    const auto colon = name.find(':');
    // Only "prefix:field" names whose prefix matches the layout's prefix (case ignored) resolve;
    // the result is the layout's own spelling of the field, in double quotes.
    if (colon == std::string_view::npos ||
        text::compareNoCase(name.substr(0, colon), layout.prefix()) != 0) {
        return std::nullopt;
    }
    const auto field = layout.fieldIndex(name.substr(colon + 1));
    if (!field) {
        return std::nullopt;
    }
    return "\"" + std::string(layout.fields()[*field].name) + "\"";
}

Level ViewManager::ApplyFilter() {
    filter_.reset();
    testEachRecord_ = false;
    filterRefused_ = false;
    // What is applied now is recorded, so FilterStale can tell later when the values have changed.
    appliedRange_ = rangeValues();
    appliedParameters_.clear();
    TableDriver& driver = PrimaryFile().Driver();
    const std::string text = FilterText();
    if (text.empty()) {
        driver.setFilter("", {});
        return Level::Done;
    }
    std::string reason;
    auto parsed = Expression::parse(text, &reason);
    const auto column = [this](std::string_view name) { return columnOf(name); };
    std::optional<Expression::Sql> sql;
    if (parsed) {
        sql = parsed->toSql(column, &reason);
    }
    // A failure to parse or to convert to SQL both land here.
    if (!parsed || !sql) {
        // The list still opens, without its filter and range.
        errors_.NoteText(reason);
        errors_.Raise(kViewError);
        driver.setFilter("", {});
        // filterRefused_ makes rangedComponents return 0, so reads are no longer bounded by the
        // range either.
        filterRefused_ = true;
        return Level::Reported;
    }
    filter_ = std::move(parsed);
    appliedParameters_ = sql->parameters;
    // Prefix bounds are added after appliedParameters_ is copied, so FilterStale compares the
    // filter's own parameters only.
    addPrefixBounds(*sql);
    // When the driver rejects the SQL, read tests each record with filter_->test() instead.
    testEachRecord_ = driver.setFilter(sql->where, sql->parameters) != kErrorNone;
    return Level::Done;
}

bool ViewManager::FilterStale() const {
    if (!opened_) {
        return false;  // opening applies the filter as it is then
    }
    if (rangeValues() != appliedRange_) {
        return true;
    }
    if (!filter_) {
        return false;
    }
    // Converting again recomputes the parameters from their current values.
    const auto sql = filter_->toSql([this](std::string_view name) { return columnOf(name); });
    return sql && !sameValues(sql->parameters, appliedParameters_);
}

Level ViewManager::ApplyRange() {
    return FilterStale() ? ApplyFilter() : Level::Done;
}

int ViewManager::driverKey() const {
    const auto& file = primary_->Me();
    // Maps the order's key index to the driver's key number.
    return file.KeyAt(orders_.at(current_ - 1).key).driverKey;
}

std::size_t ViewManager::rangedComponents() const {
    const ViewOrder& order = orders_.at(current_ - 1);
    if (order.rangeKind == RangeKind::None || filterRefused_) {
        return 0;
    }
    // Between counts its low/high pair as one component: [c1, c2 low, c2 high] gives 2.
    return order.rangeKind == RangeKind::Between ? order.ranges.size() - 1 : order.ranges.size();
}

// The buffer at the range's first (or last) record: the ranged components hold the range values,
// the others the lowest (or highest) value of the key.
void ViewManager::primeRange(bool high) {
    ViewOrder& order = Order();
    FileManager& file = PrimaryFile();
    const std::size_t ranged = rangedComponents();
    for (std::size_t i = 0; i < ranged; ++i) {
        const bool betweenLow = order.rangeKind == RangeKind::Between && i == ranged - 1;
        // The last ranged component of Between has two entries: ranges[i] is its low and
        // ranges[i+1] its high.
        const RangePair& pair = betweenLow && high ? order.ranges[i + 1] : order.ranges[i];
        file.Buffer().write(file.KeyComponentField(order.key, pair.component), pair.limit.read());
    }
    // Components from ranged+1 to the last are cleared to their lowest or highest values: with 3
    // components and 1 ranged, components 2 and 3 are cleared.
    file.ClearKey(order.key, ranged + 1, file.KeyComponentCount(order.key), high);
}

// Whether the record read lies past the range in the direction read, so no later one is in it.
bool ViewManager::pastRange(bool forward) const {
    const ViewOrder& order = orders_.at(current_ - 1);
    const FileManager& file = primary_->Me();
    const std::size_t ranged = rangedComponents();
    const bool noCase = file.KeyAt(order.key).noCase;
    for (std::size_t i = 0; i < ranged; ++i) {
        const std::size_t component = order.ranges[i].component;
        const Value value = file.Buffer().read(file.KeyComponentField(order.key, component));
        const bool betweenFree = order.rangeKind == RangeKind::Between && i == ranged - 1;
        if (!betweenFree) {
            // Any difference on an equality component means the read has left the range.
            if (compareInKey(value, order.ranges[i].limit.read(), noCase) != 0) {
                return true;
            }
            continue;
        }
        const bool ascending = file.KeyComponentAscending(order.key, component);
        const Value& edge =
            (forward == ascending ? order.ranges[i + 1] : order.ranges[i]).limit.read();
        const int against = compareInKey(value, edge, noCase);
        // Forward along an ascending component, the record is past once it is above the high: high
        // 10, value 11 gives against > 0. Against the key's direction, the low is the edge.
        return forward == ascending ? against > 0 : against < 0;
    }
    return false;
}

// Only a text component in ascending order has its prefixes together at one place of the key.
bool ViewManager::usesPrefix() const {
    const std::size_t free = FreeComponent();
    // A prefix needs prefix_ set and a component left free after the ranged ones.
    if (prefix_.empty() || free == 0) {
        return false;
    }
    const FileManager& file = primary_->Me();
    const std::size_t key = orders_.at(current_ - 1).key;
    const std::size_t field = file.KeyComponentField(key, free);
    return file.KeyComponentAscending(key, free) &&
           file.Definition().layout().fields()[field].type == FieldType::Text;
}

// The prefix as bounds on its column in the column's own order, so the key's index seeks to
// the first record with it and the read ends after the last, however few the filter takes.
void ViewManager::addPrefixBounds(Expression::Sql& sql) const {
    if (!usesPrefix()) {
        return;
    }
    const FileManager& file = primary_->Me();
    const std::size_t key = orders_.at(current_ - 1).key;
    const auto& field =
        file.Definition().layout().fields()[file.KeyComponentField(key, FreeComponent())];
    const std::string column = "\"" + std::string(field.name) + "\"";
    // The highest character after the prefix: in the case-folding order no letter folds above
    // "÷"; in plain order nothing is above the last code point.
    const std::size_t room = field.width > text::fromUtf8(prefix_).size()
                                 ? field.width - text::fromUtf8(prefix_).size()
                                 : 0;
    const std::string highest = file.KeyAt(key).noCase ? text::toUtf8(std::string(room, '\xF7'))
                                                       : std::string("\xF4\x8F\xBF\xBF");
    // The existing condition is parenthesised before the bounds are ANDed on; the two placeholders
    // take prefix_ and then prefix_ + highest.
    sql.where = "(" + sql.where + ") AND " + column + " >= ? AND " + column + " <= ?";
    sql.parameters.push_back(Value::text(prefix_));
    sql.parameters.push_back(Value::text(prefix_ + highest));
}

bool ViewManager::pastPrefix(bool forward) const {
    if (!usesPrefix()) {
        return false;
    }
    const FileManager& file = primary_->Me();
    const std::size_t key = orders_.at(current_ - 1).key;
    const std::string prefix = text::fromUtf8(prefix_);
    std::string value =
        text::fromUtf8(file.Buffer().read(file.KeyComponentField(key, FreeComponent())).asText());
    // The value is cut to the prefix length: with prefix "AB", "ABC" compares equal and is not
    // past, while "AC" is past going forward.
    value.resize(std::min(value.size(), prefix.size()));
    const int against =
        file.KeyAt(key).noCase ? text::compareNoCase(value, prefix) : text::compare(value, prefix);
    return forward ? against > 0 : against < 0;
}

Level ViewManager::Reset() {
    started_ = false;
    return Level::Done;
}

Level ViewManager::ResetAt(const TablePosition& position) {
    // On failure, started_ keeps its earlier value.
    const int code = PrimaryFile().Driver().setToPosition(driverKey(), position);
    if (code != kErrorNone) {
        errors_.Raise(kViewError);
        return Level::Reported;
    }
    started_ = true;
    return Level::Done;
}

Level ViewManager::ResetAtKeyValues() {
    // Seeks on the key values now in the record buffer.
    PrimaryFile().Driver().setToKeyValue(driverKey());
    started_ = true;
    return Level::Done;
}

std::size_t ViewManager::FreeComponent() const {
    const std::size_t free = rangedComponents() + 1;
    // 0 when the ranges cover every component: with 2 components both ranged, free is 3, so 0 is
    // returned.
    return free <= primary_->Me().KeyComponentCount(orders_.at(current_ - 1).key) ? free : 0;
}

Level ViewManager::Next() {
    return read(true);
}

Level ViewManager::Previous() {
    return read(false);
}

Level ViewManager::read(bool forward) {
    FileManager& file = PrimaryFile();
    if (!started_) {
        started_ = true;
        // Forward with a prefix: the range's low values are written, the free component gets the
        // prefix, and the read seeks there. Backward reads ignore the prefix when positioning.
        if (forward && usesPrefix()) {
            primeRange(false);
            const std::size_t field = file.KeyComponentField(Order().key, FreeComponent());
            file.Buffer().write(field, Value::text(prefix_));
            file.Driver().setToKeyValue(driverKey());
        } else if (rangedComponents() > 0) {
            // A backward read primes the range's high end.
            primeRange(!forward);
            file.Driver().setToKeyValue(driverKey());
        } else {
            file.Driver().setToStart(driverKey());
        }
    }
    for (;;) {
        const Level level = forward ? file.NextQuiet() : file.PreviousQuiet();
        // Reported at the end of the data ends the view without an error.
        if (level == Level::Reported && file.AtEnd()) {
            return Level::Reported;
        }
        if (level != Level::Done) {
            errors_.Raise(kRetrievalError);
            return Level::Fatal;
        }
        // The range is checked before the filter, so a read stops at the first record outside the
        // range even when the filter would skip it.
        if (pastRange(forward) || pastPrefix(forward)) {
            return Level::Reported;
        }
        // Records are tested one by one only when the driver refused the SQL filter.
        if (testEachRecord_ && filter_ && !filter_->test()) {
            continue;
        }
        // CheckRecord has the last word: Skip reads on, Stop ends the view.
        switch (CheckRecord()) {
            case RecordCheck::Take:
                return Level::Done;
            case RecordCheck::Stop:
                return Level::Reported;
            case RecordCheck::Skip:
                break;
        }
    }
}

// The ranged components are in the record before the file manager numbers it: a key numbered
// within them (a company's references, by RUT and number) counts the records of the range.
void ViewManager::PrepareRecord(bool keepBuffer) {
    FileManager& file = PrimaryFile();
    if (!keepBuffer) {
        clearRecord(file.Buffer());
    }
    const ViewOrder& order = Order();
    // A Between range has no single value to write, so its components are left as they are.
    if (order.rangeKind != RangeKind::Between) {
        for (const auto& pair : order.ranges) {
            file.Buffer().write(file.KeyComponentField(order.key, pair.component),
                                pair.limit.read());
        }
    }
    file.PrepareRecord(true);
}

void ViewManager::SaveBuffers() {
    // An earlier snapshot is handed back through RestoreSnapshot(..., false) before a new one
    // replaces savedBuffer_.
    if (savedBuffer_ != 0) {
        PrimaryFile().RestoreSnapshot(savedBuffer_, false);
    }
    savedBuffer_ = PrimaryFile().MakeSnapshot();
}

void ViewManager::RestoreBuffers() {
    // savedBuffer_ is kept afterwards, so the same snapshot can be restored again.
    if (savedBuffer_ != 0) {
        PrimaryFile().RestoreSnapshot(savedBuffer_, true);
    }
}

TablePosition ViewManager::Position() const {
    return primary_->Me().Driver().position(driverKey());
}

bool ViewManager::Satisfies() const {
    // With no filter, every record satisfies.
    return !filter_ || filter_->test();
}

}  // namespace zev
