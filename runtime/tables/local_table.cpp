/*
 * Drives a table stored in a SQLite file. Opening goes through a gate that applies the open mode's
 * sharing; reading follows a key with keyset queries; writing stores the record buffer back by
 * rowid. A sequence's place is kept as key values in place_ and the last record read in current_.
 * Each record read becomes the new place, so next and previous carry on from it. Statements run on
 * the route connection, which is the driver's own connection or, while enlisted in the thread's
 * transaction, a shared one. They are cached by query, key, variant and limit, and the cache is
 * cleared whenever the route or the filter changes. With QUICKSCAN on, one query reads a page of
 * records ahead, and the page is served only while neither the file nor the connection shows a
 * write since it was read.
 */
#include "runtime/tables/local_table.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "runtime/core/file_names.h"
#include "runtime/core/text.h"
#include "runtime/tables/local_tables.h"
#include "runtime/tables/record_codec.h"
#include "runtime/tables/schema_check.h"
#include "runtime/tables/sqlite_codes.h"
#include "runtime/tables/thread_transaction.h"

namespace zev {

// The folder is where the definition's file name is resolved, afresh on every create, open or
// rebuild.
std::unique_ptr<TableDriver> makeLocalTable(const TableDefinition& definition, RecordRef buffer,
                                            std::filesystem::path folder) {
    return std::make_unique<sqlite::LocalTable>(definition, buffer, std::move(folder));
}

}  // namespace zev

namespace zev::sqlite {
namespace {

// Records read ahead by one query of a sequential scan under QUICKSCAN.
constexpr int kPageSize = 16;
// Columns of a query before the stored values: rowid and change counter.
constexpr int kStoredValuesColumn = 2;

// 0 when `path` exists; 2 when it does not, 5 when the file system refuses to look.
int checkExists(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        return kErrorNone;
    }
    // ENOTDIR also counts as missing: when a component of the path is a plain file, the table
    // cannot be there.
    if (errno == ENOENT || errno == ENOTDIR) {
        return fail(kErrorFileNotFound);
    }
    // Any other errno is reported with the system's message for it.
    return errno == EACCES ? fail(kErrorAccessDenied) : failDriver(std::strerror(errno));
}

std::string_view trimmed(std::string_view text) {
    return text::clipLeft(text::clip(text));
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           text::equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// Column 0 is the rowid and column 1 the change counter; the stored values start at column 2, one
// per schema column.
StoredRow rowOf(sqlite3_stmt* statement, std::size_t columns) {
    StoredRow row;
    row.rowid = sqlite3_column_int64(statement, 0);
    row.changes = sqlite3_column_int64(statement, 1);
    row.values.reserve(columns);
    for (std::size_t i = 0; i < columns; ++i) {
        row.values.push_back(columnValue(statement, kStoredValuesColumn + static_cast<int>(i)));
    }
    return row;
}

// The sharing an open mode asks for: deny read is taken as deny all, no bits as deny none.
std::optional<Sharing> sharingOf(std::uint8_t mode) {
    // Only the sharing bits are looked at here. An unknown combination of them makes open fail as
    // not supported.
    switch (mode & kOpenSharingBits) {
        case 0:
        case kOpenDenyNone:
            return Sharing::DenyNone;
        case kOpenDenyWrite:
            return Sharing::DenyWrite;
        case kOpenDenyAll:
        case kOpenDenyRead:
            return Sharing::DenyAll;
        default:
            return std::nullopt;
    }
}

// Leaves the gate a write entered (if any) when the write is over.
struct GateExit {
    TableGate* gate = nullptr;
    GateExit() = default;
    GateExit(const GateExit&) = delete;
    GateExit& operator=(const GateExit&) = delete;
    // Copying is disabled so the gate is left exactly once. enterGate leaves `gate` null when a
    // lock or transaction already holds the gate, and then nothing is left here.
    ~GateExit() {
        if (gate != nullptr) {
            gate->leaveWrite();
        }
    }
};

// Runs statements in one write transaction; on failure rolls them all back.
int inWriteTransaction(Connection& connection, const std::string& statements) {
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so a busy file fails here before any
    // statement has run.
    if (const int begun = connection.execute("BEGIN IMMEDIATE"); begun != kErrorNone) {
        return begun;
    }
    const int code = connection.execute(statements);
    if (code != kErrorNone) {
        // The rollback runs as cleanup, and the code reported is the failure of the statements.
        return keepingError(code, [&connection] { connection.execute("ROLLBACK"); });
    }
    return connection.execute("COMMIT");
}

}  // namespace

// binder_ is built from the buffer's layout, so it fits only this buffer.
LocalTable::LocalTable(const TableDefinition& definition, RecordRef buffer,
                       std::filesystem::path folder)
    : schema_(definition), buffer_(buffer), folder_(std::move(folder)), binder_(buffer.layout()) {}

// Closing as close() does: what was written under lock() is kept.
LocalTable::~LocalTable() {
    keepingError(kErrorNone, [this] { close(); });
}

// ---- the file ----------------------------------------------------------------------------------

std::filesystem::path LocalTable::resolvedPath() const {
    return resolveFileName(folder_ / definition().fileName());
}

// The file as the folder names it now; 0 when it exists.
int LocalTable::locate() {
    // Stores the resolved path in path_, which connect and the gate then use.
    path_ = resolvedPath();
    return checkExists(path_);
}

int LocalTable::connect(Connection& connection, int flags) {
    if (const int opened = connection.open(path_, flags); opened != kErrorNone) {
        return opened;
    }
    // The busy wait is set before any statement runs, so a locked file is waited on rather than
    // failing at once.
    connection.setBusyWait(busyWait_);
    const bool wantsWrite = (flags & SQLITE_OPEN_READWRITE) != 0;
    // A read-only file can still be opened when read-write is asked for. This check turns that
    // case into access denied and closes the connection.
    if (wantsWrite && sqlite3_db_readonly(connection.handle(), "main") == 1) {
        return keepingError(fail(kErrorAccessDenied), [&connection] { connection.close(); });
    }
    return kErrorNone;
}

int LocalTable::create() {
    if (isOpen()) {
        return fail(kErrorAlreadyOpen);
    }
    // Files whose definition has a case-sensitive text key are refused, here and in open.
    if (schema_.hasCaseSensitiveTextKey()) {
        return fail(kErrorNotSupported);
    }
    path_ = resolvedPath();
    // Creating writes the file, so it passes the gate as any write does.
    TableGate gate;
    if (const int gated = gate.open(path_, Sharing::DenyNone, true, busyWait_);
        gated != kErrorNone) {
        return gated;
    }
    if (const int entered = gate.enterWrite(busyWait_); entered != kErrorNone) {
        return entered;
    }
    Connection connection;
    if (const int opened = connection.open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        opened != kErrorNone) {
        return opened;
    }
    if (sqlite3_db_readonly(connection.handle(), "main") == 1) {
        return fail(kErrorAccessDenied);
    }
    connection.setBusyWait(busyWait_);
    // Dropping the table drops its indexes and trigger: a file created again starts empty.
    std::string statements = "DROP TABLE IF EXISTS " + schema_.table("main") + ";" +
                             schema_.createTable() + ";" + schema_.createChangeTrigger() + ";";
    // Every key's index is created after the table and the trigger, all in one transaction. A
    // failure therefore rolls back the drop too and leaves the earlier file as it was.
    for (std::size_t key = 0; key < definition().keys().size(); ++key) {
        statements += schema_.createIndex(key) + ";";
    }
    return inWriteTransaction(connection, statements);
}

int LocalTable::open(std::uint8_t mode) {
    if (isOpen()) {
        return fail(kErrorAlreadyOpen);
    }
    if (schema_.hasCaseSensitiveTextKey()) {
        return fail(kErrorNotSupported);
    }
    const std::optional<Sharing> sharing = sharingOf(mode);
    if (!sharing) {
        return fail(kErrorNotSupported);
    }
    // Any access bits other than read-only count as an open for writing.
    const bool write = (mode & kOpenAccessBits) != kOpenRead;
    if (const int located = locate(); located != kErrorNone) {
        return located;
    }
    // The gate first: a table another connection denies is not even read.
    if (const int gated = gate_.open(path_, *sharing, write, busyWait_); gated != kErrorNone) {
        return gated;
    }
    if (const int opened = connect(own_, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
        opened != kErrorNone) {
        // When connecting fails, the gate taken just before is released, so a failed open holds
        // nothing.
        return keepingError(opened, [this] { gate_.close(); });
    }
    // The file's layout is checked against the definition before a trigger is added, and a
    // mismatch closes both the connection and the gate.
    int checked = checkTableFile(own_, schema_);
    if (checked == kErrorNone && write) {
        checked = addChangeTrigger();
    }
    if (checked != kErrorNone) {
        return keepingError(checked, [this] {
            own_.close();
            gate_.close();
        });
    }
    // State is reset only on success: the new open starts with no place, no current record and no
    // watch.
    writable_ = write;
    place_ = {};
    current_ = {};
    watching_ = false;
    return succeed();
}

// Files of earlier versions have no change trigger: an open for writing adds it, as a write of
// its own that passes the gate (so it may give 32 as any write), and from then on other
// programs' edits of the file count as changes. An open for reading leaves the file as it is.
int LocalTable::addChangeTrigger() {
    bool present = false;
    // Returns at once when the lookup fails or the trigger is already there; in the second case
    // `found` is the success code.
    if (const int found = findChangeTrigger(own_, present); found != kErrorNone || present) {
        return found;
    }
    GateExit gateExit;
    if (const int entered = enterGate(gateExit.gate); entered != kErrorNone) {
        return entered;
    }
    return inWriteTransaction(own_, schema_.createChangeTrigger());
}

int LocalTable::close() {
    // Close reports a failure of unlock but releases everything anyway.
    const int unlocked = unlock();
    releaseAll();
    return unlocked == kErrorNone ? succeed() : unlocked;
}

void LocalTable::releaseAll() {
    if (enlisted_) {
        // The transaction keeps the gate until it ends: its writes of the table are not over.
        leaveThreadTransaction(*this, std::move(gate_));
        leaveTransaction();
    }
    // statements_ is only a cache of the route's prepared statements, so it is emptied before the
    // connections go.
    statements_.clear();
    forgetPage();
    own_.close();
    gate_.close();
    locked_ = false;
    writable_ = false;
    current_ = {};
}

int LocalTable::rebuildKeys() {
    // With the table open, the rebuild runs on the driver's own connection and passes the gate
    // like any write. Otherwise a gate and a connection are opened just for the rebuild.
    if (isOpen()) {
        GateExit gateExit;
        if (const int entered = enterGate(gateExit.gate); entered != kErrorNone) {
            return entered;
        }
        return rebuildKeysOn(own_);
    }
    if (const int located = locate(); located != kErrorNone) {
        return located;
    }
    TableGate gate;
    if (const int gated = gate.open(path_, Sharing::DenyNone, true, busyWait_);
        gated != kErrorNone) {
        return gated;
    }
    if (const int entered = gate.enterWrite(busyWait_); entered != kErrorNone) {
        return entered;
    }
    Connection connection;
    if (const int opened = connect(connection, SQLITE_OPEN_READWRITE); opened != kErrorNone) {
        return opened;
    }
    return rebuildKeysOn(connection);
}

int LocalTable::rebuildKeysOn(Connection& connection) {
    std::string statements;
    // Every index is dropped and created again within a single transaction.
    for (std::size_t key = 0; key < definition().keys().size(); ++key) {
        statements += schema_.dropIndex(key) + ";" + schema_.createIndex(key) + ";";
    }
    return inWriteTransaction(connection, statements);
}

// ---- statements --------------------------------------------------------------------------------

sqlite3_stmt* LocalTable::statement(Query query, int key, int variant, int limit) {
    // The cache id packs the four parts into one integer: the query in the low byte, key+1 from
    // bit 8, the variant from bit 24 and the limit from bit 32. For example, a keyset read with
    // key 2, variant 5 and limit 16 gets Keyset | 3<<8 | 5<<24 | 16<<32.
    const std::uint64_t id =
        static_cast<std::uint64_t>(query) | static_cast<std::uint64_t>(key + 1) << 8 |
        static_cast<std::uint64_t>(variant) << 24 | static_cast<std::uint64_t>(limit) << 32;
    if (const auto found = statements_.find(id); found != statements_.end()) {
        return found->second;
    }
    // A prepare that fails is not cached, so the next call tries again; callers read the error
    // from lastRuntimeError.
    sqlite3_stmt* prepared = route_->statement(sqlFor(query, key, variant, limit));
    if (prepared != nullptr) {
        statements_.emplace(id, prepared);
    }
    return prepared;
}

std::string LocalTable::sqlFor(Query query, int key, int variant, int limit) const {
    const std::string table = schema_.table(routeSchema_);
    const std::string counter = sqlIdentifier(kChangeCounterColumn);
    switch (query) {
        // The variant is direction times four plus anchor, as queryPage builds it; variant 5 is
        // Backward from AtValues. Only keyset queries carry the filter, so fetch, reget and count
        // ignore it.
        case Query::Keyset:
            return schema_.selectFrom(routeSchema_) +
                   keysetClause(orderOf(key), static_cast<ScanDirection>(variant / 4),
                                static_cast<Anchor>(variant % 4), limit, filter_);
        case Query::Equality:
            return schema_.selectFrom(routeSchema_) + equalityClause(orderOf(key));
        case Query::ByRowid:
            return schema_.selectFrom(routeSchema_) + " WHERE rowid = ?1";
        case Query::Insert:
            return schema_.insert(routeSchema_);
        case Query::Update:
            return schema_.update(routeSchema_, false);
        case Query::CheckedUpdate:
            return schema_.update(routeSchema_, true);
        case Query::Delete:
            return "DELETE FROM " + table + " WHERE rowid = ?1";
        case Query::CheckedDelete:
            // The checked delete matches only while the change counter still holds the value that
            // was read, so a record changed since then is left in place.
            return "DELETE FROM " + table + " WHERE rowid = ?1 AND " + counter + " = ?2";
        case Query::Count:
            return "SELECT count(*) FROM " + table;
        case Query::DeleteAll:
            return "DELETE FROM " + table;
    }
    return {};
}

std::vector<OrderTerm> LocalTable::orderOf(int key) const {
    std::vector<OrderTerm> terms;
    // The record order yields no terms, so reads follow the rowid alone.
    if (key == kRecordOrder) {
        return terms;
    }
    for (const KeyComponent& component :
         definition().keys()[static_cast<std::size_t>(key)].components) {
        terms.push_back({schema_.fieldColumn(component.field), component.ascending});
    }
    return terms;
}

std::vector<SqlValue> LocalTable::keyValuesOf(int key, const std::vector<SqlValue>& stored) const {
    std::vector<SqlValue> values;
    // `stored` is indexed by field number. An empty row, as when there is no current record,
    // yields no values.
    if (key == kRecordOrder || stored.empty()) {
        return values;
    }
    for (const KeyComponent& component :
         definition().keys()[static_cast<std::size_t>(key)].components) {
        values.push_back(stored[component.field]);
    }
    return values;
}

std::vector<SqlValue> LocalTable::keyValuesFromBuffer(int key) const {
    std::vector<SqlValue> values;
    if (key == kRecordOrder) {
        return values;
    }
    for (const KeyComponent& component :
         definition().keys()[static_cast<std::size_t>(key)].components) {
        values.push_back(fieldValue(buffer_, component.field));
    }
    return values;
}

bool LocalTable::validKey(int key) const {
    return key == kRecordOrder ||
           (key >= 0 && static_cast<std::size_t>(key) < definition().keys().size());
}

int LocalTable::notOpen() const {
    return failDriver("la tabla no está abierta");
}

int LocalTable::writable() const {
    return writable_ ? kErrorNone : fail(kErrorAccessDenied);
}

// A write of the driver's own connection passes the gate while it runs (`entered` is then the
// gate to leave); under lock() or the thread's transaction, the lock or the transaction holds
// the gate already.
int LocalTable::enterGate(TableGate*& entered) {
    if (enlisted_ || locked_) {
        return kErrorNone;
    }
    if (const int code = gate_.enterWrite(busyWait_); code != kErrorNone) {
        return code;
    }
    entered = &gate_;
    return kErrorNone;
}

// ---- positioning -------------------------------------------------------------------------------

int LocalTable::setToStart(int key) {
    if (!isOpen()) {
        return notOpen();
    }
    if (!validKey(key)) {
        return failDriver("la clave no existe");
    }
    forgetPage();
    // Any page read ahead is dropped, because it was read from the old place.
    place_ = {key, Anchor::Start, {}, 0};
    return succeed();
}

int LocalTable::setToKeyValue(int key) {
    if (const int started = setToStart(key); started != kErrorNone) {
        return started;
    }
    // The buffer's key fields are captured now, when the place is set, and not at the next read.
    place_ = {key, Anchor::AtValues, keyValuesFromBuffer(key), 0};
    return kErrorNone;
}

int LocalTable::setToPosition(int key, const TablePosition& position) {
    if (const int started = setToStart(key); started != kErrorNone) {
        return started;
    }
    auto decoded = decodePosition(position);
    if (!decoded) {
        return failDriver("la posición no es de esta tabla");
    }
    // A position taken on another key, or with a different number of values, has no values usable
    // here. The record is read by its rowid to get this key's values, which fails if the record is
    // gone.
    if (decoded->key != key || decoded->values.size() != orderOf(key).size()) {
        // A position in another order: the record's values in this one.
        StoredRow row;
        if (const int found = readByRowid(decoded->rowid, row); found != kErrorNone) {
            return found;
        }
        decoded->values = keyValuesOf(key, row.values);
    }
    // AtRecord makes the next read in either direction return that record first.
    place_ = {key, Anchor::AtRecord, std::move(decoded->values), decoded->rowid};
    return succeed();
}

TablePosition LocalTable::position(int key) const {
    // With no current record, or with an invalid key, the position is empty.
    if (!current_.present || !validKey(key)) {
        return {};
    }
    return encodePosition(
        {key, Anchor::AtRecord, keyValuesOf(key, current_.values), current_.rowid});
}

void LocalTable::watch() {
    // Watching makes the next put or deleteCurrent check the change counter; that write turns the
    // watch off again.
    watching_ = true;
    succeed();
}

TableState LocalTable::saveState() const {
    return encodeState({place_, current_, watching_});
}

int LocalTable::restoreState(const TableState& state) {
    auto decoded = decodeState(state);
    // Only the key's validity is checked. The page is dropped because it belonged to the place
    // before the restore.
    if (!decoded || !validKey(decoded->place.key)) {
        return failDriver("el estado no es de esta tabla");
    }
    forgetPage();
    place_ = std::move(decoded->place);
    current_ = std::move(decoded->current);
    watching_ = decoded->watching;
    return succeed();
}

// ---- reading -----------------------------------------------------------------------------------

int LocalTable::next() {
    return read(ScanDirection::Forward);
}

int LocalTable::previous() {
    return read(ScanDirection::Backward);
}

int LocalTable::read(ScanDirection direction) {
    if (!isOpen()) {
        return notOpen();
    }
    if (takeFromPage(direction)) {
        return succeed();
    }
    return queryPage(direction);
}

// A record read ahead is served only while no connection has written since the page was read:
// the file's change counter moves with every commit, the connection's total changes with the
// writes of this thread's drivers that share it (a transaction's, not yet committed).
bool LocalTable::takeFromPage(ScanDirection direction) {
    if (!pageStillValid(direction)) {
        forgetPage();
        return false;
    }
    StoredRow row = std::move(page_.front());
    page_.pop_front();
    becomeCurrent(std::move(row));
    return true;
}

bool LocalTable::pageStillValid(ScanDirection direction) const {
    // A page read in the other direction is of no use. A missing counter (-1) also makes the page
    // invalid.
    if (!quickScan_ || page_.empty() || pageDirection_ != direction) {
        return false;
    }
    const std::int64_t counter = fileChangeCounter();
    return counter >= 0 && counter == pageVersion_ &&
           sqlite3_total_changes64(route_->handle()) == pageChanges_;
}

int LocalTable::queryPage(ScanDirection direction) {
    forgetPage();
    // Without QUICKSCAN each query reads a single record, so the page stays empty.
    const int limit = quickScan_ ? kPageSize : 1;
    // Taken before the query: a commit in between makes the page look stale, never fresh.
    const std::int64_t version = quickScan_ ? fileChangeCounter() : 0;
    // The connection's total changes let uncommitted writes by drivers that share this connection
    // invalidate the page.
    const std::int64_t changes = sqlite3_total_changes64(route_->handle());
    const int variant = static_cast<int>(direction) * 4 + static_cast<int>(place_.anchor);
    sqlite3_stmt* query = statement(Query::Keyset, place_.key, variant, limit);
    if (query == nullptr) {
        return lastRuntimeError().code;
    }
    std::deque<StoredRow> rows;
    {
        // The statement is reset on every exit, errors included, so the cached statement can be
        // stepped again.
        ResetOnExit reset(query);
        if (const int bound = bindPlace(query); bound != SQLITE_OK) {
            return fail(route_->handle(), bound);
        }
        int result = SQLITE_OK;
        while ((result = sqlite3_step(query)) == SQLITE_ROW) {
            rows.push_back(rowOf(query, schema_.columns().size()));
        }
        if (result != SQLITE_DONE) {
            return fail(route_->handle(), result);
        }
    }
    // When no record lies past the place, the place and the current record stay as they were.
    if (rows.empty()) {
        return fail(kErrorNoRecord);
    }
    // The first row becomes current and moves the place past it; the remaining rows wait in the
    // page.
    becomeCurrent(std::move(rows.front()));
    rows.pop_front();
    page_ = std::move(rows);
    pageDirection_ = direction;
    pageVersion_ = version;
    pageChanges_ = changes;
    return succeed();
}

// The filter's parameters come after the place's in the text, so they are the last ones.
int LocalTable::bindPlace(sqlite3_stmt* statement) const {
    if (!filterValues_.empty()) {
        // Example: a place with two key values and a rowid uses ?1 to ?3, and a filter with two
        // parameters adds ?4 and ?5. The count is then 5, so the filter's first parameter is 5 - 2
        // + 1 = 4.
        const int first =
            sqlite3_bind_parameter_count(statement) - static_cast<int>(filterValues_.size()) + 1;
        if (const int bound = bindValues(statement, filterValues_, first); bound != SQLITE_OK) {
            return bound;
        }
    }
    // Start binds no place values, only the filter's.
    if (place_.anchor == Anchor::Start) {
        return SQLITE_OK;
    }
    if (const int bound = bindValues(statement, place_.values); bound != SQLITE_OK) {
        return bound;
    }
    if (place_.anchor == Anchor::AtValues) {
        return SQLITE_OK;
    }
    // The rowid goes right after the key values, matching ?(n+1) in the keyset text.
    const int rowidParameter = static_cast<int>(place_.values.size()) + 1;
    return sqlite3_bind_int64(statement, rowidParameter, place_.rowid);
}

std::int64_t LocalTable::fileChangeCounter() const {
    const auto counter = route_->fileChangeCounter(routeSchema_);
    // A missing counter gives -1, which pageStillValid never accepts.
    return counter ? static_cast<std::int64_t>(*counter) : -1;
}

int LocalTable::readOne(sqlite3_stmt* query, StoredRow& row) {
    const int result = sqlite3_step(query);
    if (result == SQLITE_ROW) {
        row = rowOf(query, schema_.columns().size());
        return kErrorNone;
    }
    // A step that ends with no row means no record; any other code is passed on as SQLite's
    // failure.
    return result == SQLITE_DONE ? fail(kErrorNoRecord) : fail(route_->handle(), result);
}

int LocalTable::readByRowid(std::int64_t rowid, StoredRow& row) {
    // Reads one record by its rowid whatever the key or the filter; setToPosition and reget use
    // it.
    sqlite3_stmt* query = statement(Query::ByRowid);
    if (query == nullptr) {
        return lastRuntimeError().code;
    }
    ResetOnExit reset(query);
    sqlite3_bind_int64(query, 1, rowid);
    return readOne(query, row);
}

void LocalTable::becomeCurrent(StoredRow row) {
    // The buffer is loaded first. The place then moves to AfterRecord on this record's key values,
    // so the next read in either direction continues past it.
    loadRecord(buffer_, row.values);
    place_ = {place_.key, Anchor::AfterRecord, keyValuesOf(place_.key, row.values), row.rowid};
    current_ = {true, row.rowid, row.changes, std::move(row.values)};
}

int LocalTable::fetch(int key) {
    if (const int started = setToStart(key); started != kErrorNone) {
        return started;
    }
    // The record order has no components to match, so fetch needs a real key even though validKey
    // accepts the record order.
    if (key == kRecordOrder) {
        return failDriver("la clave no existe");
    }
    sqlite3_stmt* query = statement(Query::Equality, key);
    if (query == nullptr) {
        return lastRuntimeError().code;
    }
    const std::vector<SqlValue> values = keyValuesFromBuffer(key);  // bound until the reset
    StoredRow row;
    {
        ResetOnExit reset(query);
        if (const int bound = bindValues(query, values); bound != SQLITE_OK) {
            return fail(route_->handle(), bound);
        }
        if (const int found = readOne(query, row); found != kErrorNone) {
            return found;
        }
    }
    becomeCurrent(std::move(row));
    return succeed();
}

int LocalTable::reget(const TablePosition& position) {
    if (!isOpen()) {
        return notOpen();
    }
    const auto decoded = decodePosition(position);
    if (!decoded) {
        return failDriver("la posición no es de esta tabla");
    }
    // The page is dropped and the record is read by rowid; the place becomes after this record, on
    // the current key.
    forgetPage();
    StoredRow row;
    if (const int found = readByRowid(decoded->rowid, row); found != kErrorNone) {
        return found;
    }
    becomeCurrent(std::move(row));
    return succeed();
}

long long LocalTable::records() {
    if (!isOpen()) {
        // -1 signals failure; the error itself is recorded by notOpen or fail.
        notOpen();
        return -1;
    }
    sqlite3_stmt* query = statement(Query::Count);
    if (query == nullptr) {
        return -1;
    }
    ResetOnExit reset(query);
    const int result = sqlite3_step(query);
    if (result != SQLITE_ROW) {
        fail(route_->handle(), result);
        return -1;
    }
    succeed();
    return sqlite3_column_int64(query, 0);
}

// ---- writing -----------------------------------------------------------------------------------

// Steps a write to its end (a commit in autocommit mode happens at that last step), keeping the
// first row it returns.
LocalTable::WriteResult LocalTable::write(sqlite3_stmt* statement) {
    // put takes the returned column as the record's new change counter.
    WriteResult outcome{kErrorNone, false, 0};
    int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        outcome.returnedRow = true;
        outcome.returned = sqlite3_column_int64(statement, 0);
        // One more step finishes the statement. A statement that returned a second row would not
        // reach SQLITE_DONE here and would be reported as failed.
        result = sqlite3_step(statement);
    }
    if (result != SQLITE_DONE) {
        outcome.code = fail(route_->handle(), result);
    }
    return outcome;
}

int LocalTable::add() {
    if (!isOpen()) {
        return notOpen();
    }
    if (const int allowed = writable(); allowed != kErrorNone) {
        return allowed;
    }
    GateExit gateExit;
    if (const int entered = enterGate(gateExit.gate); entered != kErrorNone) {
        return entered;
    }
    // The page is dropped before writing, since the write changes the records it may hold.
    forgetPage();
    sqlite3_stmt* insert = statement(Query::Insert);
    if (insert == nullptr) {
        return lastRuntimeError().code;
    }
    ResetOnExit reset(insert);
    if (const int bound = binder_.bind(insert, buffer_, schema_.keyFields()); bound != SQLITE_OK) {
        return fail(route_->handle(), bound);
    }
    if (const WriteResult written = write(insert); written.code != kErrorNone) {
        return written.code;
    }
    current_.present = true;
    // A new record's rowid is the route connection's last insert, and its change counter starts at
    // 0.
    current_.rowid = sqlite3_last_insert_rowid(route_->handle());
    current_.changes = 0;
    keepWrittenKeys();
    return succeed();
}

int LocalTable::put() {
    if (!isOpen()) {
        return notOpen();
    }
    if (const int allowed = writable(); allowed != kErrorNone) {
        return allowed;
    }
    GateExit gateExit;
    if (const int entered = enterGate(gateExit.gate); entered != kErrorNone) {
        return entered;
    }
    // The gate is entered before the current record is checked; GateExit leaves it on this early
    // return as well.
    if (!current_.present) {
        return fail(kErrorNoRecord);
    }
    forgetPage();
    // The watch is used up by this put, whether the put succeeds or not.
    const bool checked = std::exchange(watching_, false);
    sqlite3_stmt* update = statement(checked ? Query::CheckedUpdate : Query::Update);
    if (update == nullptr) {
        return lastRuntimeError().code;
    }
    ResetOnExit reset(update);
    // Parameters 1 to n hold the column values, followed by the rowid and, when checked, the
    // counter that was read. With 10 columns the rowid is ?11 and the counter ?12.
    const int rowidParameter = static_cast<int>(schema_.columns().size()) + 1;
    int bound = binder_.bind(update, buffer_, schema_.keyFields());
    if (bound == SQLITE_OK) {
        bound = sqlite3_bind_int64(update, rowidParameter, current_.rowid);
    }
    if (bound == SQLITE_OK && checked) {
        bound = sqlite3_bind_int64(update, rowidParameter + 1, current_.changes);
    }
    if (bound != SQLITE_OK) {
        return fail(route_->handle(), bound);
    }
    const WriteResult written = write(update);
    if (written.code != kErrorNone) {
        return written.code;
    }
    if (!written.returnedRow) {
        // Watched: changed or deleted since it was read. Not watched: deleted.
        return fail(checked ? kErrorRecordChanged : kErrorNoRecord);
    }
    current_.changes = written.returned;
    keepWrittenKeys();
    return succeed();
}

// A written record stays current with the values its positions need, those of the fields in
// some key (the others are left NULL), their storage reused from one write to the next.
void LocalTable::keepWrittenKeys() {
    const std::vector<bool>& inKey = schema_.keyFields();
    std::vector<SqlValue>& values = current_.values;
    values.resize(schema_.columns().size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // inKey may be shorter than the list of columns; fields beyond its end count as not being
        // in a key.
        if (i < inKey.size() && inKey[i]) {
            binder_.copyField(i, values[i]);
        } else {
            values[i] = std::monostate{};
        }
    }
}

int LocalTable::deleteCurrent() {
    if (!isOpen()) {
        return notOpen();
    }
    if (const int allowed = writable(); allowed != kErrorNone) {
        return allowed;
    }
    GateExit gateExit;
    if (const int entered = enterGate(gateExit.gate); entered != kErrorNone) {
        return entered;
    }
    if (!current_.present) {
        return fail(kErrorNoRecord);
    }
    forgetPage();
    const bool checked = std::exchange(watching_, false);
    sqlite3_stmt* remove = statement(checked ? Query::CheckedDelete : Query::Delete);
    if (remove == nullptr) {
        return lastRuntimeError().code;
    }
    ResetOnExit reset(remove);
    sqlite3_bind_int64(remove, 1, current_.rowid);
    if (checked) {
        sqlite3_bind_int64(remove, 2, current_.changes);
    }
    if (const WriteResult written = write(remove); written.code != kErrorNone) {
        return written.code;
    }
    // A delete returns no row, so the number of rows changed shows whether the record was still
    // there (and, when checked, unchanged).
    if (sqlite3_changes64(route_->handle()) == 0) {
        return fail(checked ? kErrorRecordChanged : kErrorNoRecord);
    }
    // No record is current after a delete. The place still points after the deleted record, so
    // next continues from there.
    current_ = {};
    return succeed();
}

int LocalTable::empty() {
    if (!isOpen()) {
        return notOpen();
    }
    if (const int allowed = writable(); allowed != kErrorNone) {
        return allowed;
    }
    GateExit gateExit;
    if (const int entered = enterGate(gateExit.gate); entered != kErrorNone) {
        return entered;
    }
    forgetPage();
    sqlite3_stmt* removeAll = statement(Query::DeleteAll);
    if (removeAll == nullptr) {
        return lastRuntimeError().code;
    }
    ResetOnExit reset(removeAll);
    if (const WriteResult written = write(removeAll); written.code != kErrorNone) {
        return written.code;
    }
    // The place is left as it was, so a following read simply finds no record past it.
    current_ = {};
    return succeed();
}

// ---- locks, commands, transactions -------------------------------------------------------------

// The whole table locked for writing: a write transaction on the driver's own connection, so
// other connections read but wait (up to their busy wait) to write, until unlock commits it.
int LocalTable::lock() {
    if (!isOpen()) {
        return notOpen();
    }
    if (enlisted_ || locked_) {
        return succeed();  // the thread's transaction already holds the file's write lock
    }
    if (const int entered = gate_.enterWrite(busyWait_); entered != kErrorNone) {
        return entered;
    }
    // The gate is entered before SQLite's lock is taken. A BEGIN that fails leaves the gate again,
    // so nothing stays held.
    const int code = own_.execute("BEGIN IMMEDIATE");
    locked_ = code == kErrorNone;
    if (!locked_) {
        keepingError(code, [this] { gate_.leaveWrite(); });
    }
    return code;
}

int LocalTable::unlock() {
    if (!locked_) {
        return succeed();
    }
    const int code = own_.execute("COMMIT");
    // A COMMIT that fails keeps both the lock and the gate, so unlock can be tried again.
    locked_ = code != kErrorNone;
    if (!locked_) {
        gate_.leaveWrite();
    }
    return code;
}

int LocalTable::setFilter(const std::string& where, const std::vector<Value>& parameters) {
    std::vector<SqlValue> values;
    for (const Value& parameter : parameters) {
        // The parameters are converted once here; bindPlace binds them before every keyset query.
        values.push_back(sqlValueOf(parameter));
    }
    filter_ = where;
    filterValues_ = std::move(values);
    statements_.clear();  // the sequences' statements change; the connection keeps them prepared
    forgetPage();
    return succeed();
}

int LocalTable::send(std::string_view command) {
    const std::string_view text = trimmed(command);
    constexpr std::string_view kRecover = "Recover=";
    if (startsWithIgnoringCase(text, kRecover)) {
        // Recover=n sets the busy wait in whole seconds; "Recover= 5 " gives 5 seconds. A negative
        // value, a value with trailing characters or one that is not a number is refused.
        const std::string_view number = trimmed(text.substr(kRecover.size()));
        int seconds = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), seconds);
        if (error != std::errc() || end != number.data() + number.size() || seconds < 0) {
            return fail(kErrorNotSupported);
        }
        // A wait set before open is later used by connect and by the gate.
        busyWait_ = std::chrono::seconds(seconds);
        if (own_.isOpen()) {
            own_.setBusyWait(busyWait_);
        }
        return succeed();
    }
    if (text::equalsIgnoringAsciiCase(text, "QUICKSCAN=on") ||
        text::equalsIgnoringAsciiCase(text, "QUICKSCAN=off")) {
        // Switching QUICKSCAN either way drops the page.
        quickScan_ = text::equalsIgnoringAsciiCase(text, "QUICKSCAN=on");
        forgetPage();
        return succeed();
    }
    return fail(kErrorNotSupported);
}

int LocalTable::startTransaction(std::span<TableDriver* const> tables, int timeoutSeconds) {
    // Transactions belong to the thread, not to the table, so the call passes every listed table
    // to the thread's transaction.
    return startThreadTransaction(tables, timeoutSeconds);
}

int LocalTable::commit() {
    return commitThreadTransaction();
}

int LocalTable::rollback() {
    return rollbackThreadTransaction();
}

void LocalTable::enlist(Connection& connection, std::string schema) {
    // Reads and writes move to the transaction's connection and schema. The cached statements and
    // the page came from the old route, so both are dropped.
    forgetPage();
    statements_.clear();
    route_ = &connection;
    routeSchema_ = std::move(schema);
    enlisted_ = true;
}

void LocalTable::leaveTransaction() {
    forgetPage();
    statements_.clear();
    // Back on the driver's own connection and the main schema, with the cache and page of the
    // shared connection dropped.
    route_ = &own_;
    routeSchema_ = "main";
    enlisted_ = false;
}

}  // namespace zev::sqlite
