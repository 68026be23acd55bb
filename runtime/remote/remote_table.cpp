/*
 * Keeps a declared table's records in a server table reached through a per-thread connection, and
 * serves positioning, reading, writing, locks and transactions over it. open() connects, checks
 * the server's columns, indexes and privileges against the definition (creating the table when
 * allowed), and must come before any other call. Where a scan stands is kept in `place_` (key,
 * anchor, key values, identity); next() and previous() run a cached keyset query from that place,
 * and each record read becomes `current_` and moves the place just past it. Under QUICKSCAN one
 * query reads a page ahead, served until the direction changes or the connection writes. put() and
 * deleteCurrent() act on `current_` by identity, checking its change counter only after watch().
 */
#include "runtime/remote/remote_table.h"

#include <charconv>
#include <set>
#include <utility>

#include "runtime/core/text.h"
#include "runtime/remote/pg_codes.h"
#include "runtime/remote/remote_codec.h"

namespace zev {

// Gives the remote driver behind the plain TableDriver interface; the record buffer it reads into
// and writes from is the one passed here.
std::unique_ptr<TableDriver> makeRemoteTable(const TableDefinition& definition, RecordRef buffer,
                                             std::string ownerString,
                                             const RemoteSettings& settings) {
    return std::make_unique<remote::RemoteTable>(definition, buffer, std::move(ownerString),
                                                 settings);
}

// No information when the driver is not a remote table, and none from connectionInfo() when it is
// closed or its query fails.
std::optional<RemoteConnectionInfo> remoteConnectionInfo(TableDriver& table) {
    auto* remoteTable = dynamic_cast<remote::RemoteTable*>(&table);
    return remoteTable != nullptr ? remoteTable->connectionInfo() : std::nullopt;
}

}  // namespace zev

namespace zev::remote {
namespace {

// Records read ahead by one query of a sequential scan under QUICKSCAN.
constexpr int kPageSize = 16;
// Columns of a query before the stored values: identity and change counter.
constexpr int kStoredValuesColumn = 2;

// Used by send() on the whole command and again on the number after "Recover=".
std::string_view trimmed(std::string_view text) {
    return text::clipLeft(text::clip(text));
}

// Only the prefix-length head is compared, ignoring ASCII case, so "recover=5" matches "Recover=";
// text shorter than the prefix never matches.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           text::equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The cell's decimal text is parsed with from_chars; when parsing fails the value stays 0, so an
// empty or non-numeric cell reads as 0.
std::int64_t integerAt(const PGresult* result, int row, int column) {
    const char* text = PQgetvalue(result, row, column);
    std::int64_t value = 0;
    std::from_chars(text, text + PQgetlength(result, row, column), value);
    return value;
}

// Relies on the column order of the schema's SELECT: identity in column 0, change counter in
// column 1, stored values from kStoredValuesColumn on.
StoredRow rowOf(const PGresult* result, int row) {
    return {integerAt(result, row, 0), integerAt(result, row, 1),
            rowValues(result, row, kStoredValuesColumn, PQnfields(result) - kStoredValuesColumn)};
}

}  // namespace

// No connection is made here; it is taken on create(), open() or rebuildKeys(). The lock wait
// starts from the definition and send("Recover=...") can change it later.
RemoteTable::RemoteTable(const TableDefinition& definition, RecordRef buffer,
                         std::string ownerString, const RemoteSettings& settings)
    : schema_(definition, settings.schema),
      buffer_(buffer),
      ownerString_(std::move(ownerString)),
      settings_(settings),
      lockWaitSeconds_(definition.lockRecover()) {}

// Closing as close() does: what was written under lock() is kept.
RemoteTable::~RemoteTable() {
    keepingError(kErrorNone, [this] { close(); });
}

// ---- the table ---------------------------------------------------------------------------------

std::shared_ptr<Connection> RemoteTable::threadConnectionOf() const {
    // A null result is read by connectedConnection() as an owner string not of the
    // gestor@servidor:puerto:usuario:clave form.
    return threadConnection(ownerString_, settings_, lockWaitSeconds_);
}

// Reuses the connection already held, else takes the thread's, then makes sure it is connected;
// returns that error code.
int RemoteTable::connectedConnection() {
    if (connection_ == nullptr) {
        connection_ = threadConnectionOf();
    }
    if (connection_ == nullptr) {
        return failDriver("La cadena de conexión de " + definition().label() +
                          " no tiene la forma gestor@servidor:puerto:usuario:clave");
    }
    return connection_->ensureConnected();
}

// Always drops a table already there (createScript(true)). Case-sensitive text keys are refused
// because the server's key fold ignores case. The connection is let go afterwards since the table
// stays closed.
int RemoteTable::create() {
    if (isOpen()) {
        return fail(kErrorAlreadyOpen);
    }
    if (schema_.hasCaseSensitiveTextKey()) {
        return fail(kErrorNotSupported);
    }
    if (const int connected = connectedConnection(); connected != kErrorNone) {
        return connected;
    }
    const int code = connection_->runScript(schema_.createScript(true), OnLoss::Retry);
    connection_.reset();
    return code;
}

// Reads the table's columns, indexes and privileges, creating the table first when it is
// missing and the definition says so.
int RemoteTable::describedTable(bool& missing) {
    // Each row is ('c', column), ('i', index, unique) or ('p', "r"/"w", granted); no rows at all
    // means the table does not exist.
    Result result;
    const int code = connection_->run(RemoteSchema::describe(), {schema_.describeParameter()},
                                      result, OnLoss::Retry);
    if (code != kErrorNone) {
        return code;
    }
    missing = PQntuples(result.get()) == 0;
    if (missing) {
        return succeed();
    }
    std::set<std::string> columns;
    std::set<std::string> indexes;
    bool canRead = false;
    bool canWrite = false;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        const std::string_view kind = PQgetvalue(result.get(), row, 0);
        const std::string name = PQgetvalue(result.get(), row, 1);
        // Boolean columns come back in text form, where true is "t".
        const bool flag = std::string_view(PQgetvalue(result.get(), row, 2)) == "t";
        if (kind == "c") {
            columns.insert(name);
        } else if (kind == "i") {
            // Uniqueness is folded into the name, so an index with the right name but the wrong
            // uniqueness is not found: a unique key "emp_codigo" needs "emp_codigo+unique".
            indexes.insert(name + (flag ? "+unique" : ""));
        } else {
            (name == "r" ? canRead : canWrite) = flag;
        }
    }
    // Every declared column plus the identity and change counter must exist; extra server columns
    // are tolerated.
    std::vector<std::string> declared = schema_.columnNames();
    declared.emplace_back(kIdentityColumn);
    declared.emplace_back(kChangeCounterColumn);
    for (const std::string& column : declared) {
        if (columns.count(column) == 0) {
            return fail(kErrorBadDeclaration);
        }
    }
    for (std::size_t key = 0; key < definition().keys().size(); ++key) {
        const bool unique = definition().keys()[key].unique;
        if (indexes.count(schema_.indexName(key) + (unique ? "+unique" : "")) == 0) {
            return fail(kErrorInvalidKeys);
        }
    }
    // Reading is always required; writing only when the table was opened for writing.
    if (!canRead || (writable_ && !canWrite)) {
        return fail(kErrorAccessDenied);
    }
    return succeed();
}

int RemoteTable::open(std::uint8_t mode) {
    if (isOpen()) {
        return fail(kErrorAlreadyOpen);
    }
    if (schema_.hasCaseSensitiveTextKey()) {
        return fail(kErrorNotSupported);
    }
    if (const int connected = connectedConnection(); connected != kErrorNone) {
        return keepingError(connected, [this] { connection_.reset(); });
    }
    // Any access mode other than read-only makes the table writable.
    writable_ = (mode & kOpenAccessBits) != kOpenRead;
    bool missing = false;
    int code = describedTable(missing);
    // A missing table is created (without dropping) only when the definition asks for it, then
    // described again so the new table's columns, indexes and privileges are checked like any
    // other.
    if (code == kErrorNone && missing) {
        code = definition().create()
                   ? connection_->runScript(schema_.createScript(false), OnLoss::Retry)
                   : fail(kErrorFileNotFound);
        if (code == kErrorNone) {
            code = describedTable(missing);
        }
    }
    // On failure the table stays closed: writing is turned off and the connection released, while
    // the failing code is kept.
    if (code != kErrorNone) {
        return keepingError(code, [this] {
            writable_ = false;
            connection_.reset();
        });
    }
    // A fresh open starts with no place, no current record, no watch and no page.
    open_ = true;
    place_ = {};
    current_ = {};
    watching_ = false;
    forgetPage();
    return succeed();
}

// Unlocks first, so what was written under lock() is committed before the connection is released;
// the table is closed even when unlocking fails, and that error is returned.
int RemoteTable::close() {
    const int unlocked = unlock();
    forgetPage();
    open_ = false;
    writable_ = false;
    current_ = {};
    connection_.reset();
    return unlocked == kErrorNone ? succeed() : unlocked;
}

// Works whether or not the table is open; a connection taken only for this is let go again.
int RemoteTable::rebuildKeys() {
    const bool wasOpen = connection_ != nullptr;
    if (const int connected = connectedConnection(); connected != kErrorNone) {
        return connected;
    }
    const int code = connection_->runScript(schema_.rebuildKeysScript(), OnLoss::Retry);
    if (!wasOpen) {
        connection_.reset();
    }
    return code;
}

bool RemoteTable::validKey(int key) const {
    return key == kRecordOrder ||
           (key >= 0 && static_cast<std::size_t>(key) < definition().keys().size());
}

int RemoteTable::notOpen() const {
    return failDriver("la tabla no está abierta");
}

int RemoteTable::writable() const {
    return writable_ ? kErrorNone : fail(kErrorAccessDenied);
}

// ---- statements --------------------------------------------------------------------------------

const std::string& RemoteTable::readSql(Query query, int key, int variant, int limit) {
    // Packs the query kind in the low byte, key+1 from bit 8, variant from bit 24 and limit from
    // bit 32, so each combination gets its own cached SQL; e.g. key 2 adds 3<<8 and limit 16 adds
    // 16<<32.
    const std::uint64_t id =
        static_cast<std::uint64_t>(query) | static_cast<std::uint64_t>(key + 1) << 8 |
        static_cast<std::uint64_t>(variant) << 24 | static_cast<std::uint64_t>(limit) << 32;
    auto [entry, added] = readSql_.try_emplace(id);
    // The SQL is built only the first time a combination is asked for; the keyset variant is split
    // back into direction (variant / 4) and anchor (variant % 4).
    if (added) {
        const auto order = schema_.orderOf(key);
        const std::string identity = schema_.identityOf(key);
        entry->second =
            schema_.selectFrom() + (query == Query::Keyset
                                        ? keysetClause(order, identity, foldParameter,
                                                       static_cast<ScanDirection>(variant / 4),
                                                       static_cast<Anchor>(variant % 4), limit)
                                        : equalityClause(order, identity, foldParameter));
    }
    return entry->second;
}

// The key's component values, in the key's order, picked from a record's stored values; empty for
// the record order or when there are no stored values.
Params RemoteTable::keyValuesOf(int key, const Params& stored) const {
    Params values;
    if (key == kRecordOrder || stored.empty()) {
        return values;
    }
    for (const KeyComponent& component :
         definition().keys()[static_cast<std::size_t>(key)].components) {
        values.push_back(stored[component.field]);
    }
    return values;
}

// Same as keyValuesOf, but taken from the record buffer, for seeks and fetches by key value.
Params RemoteTable::keyValuesFromBuffer(int key) const {
    Params values;
    if (key == kRecordOrder) {
        return values;
    }
    for (const KeyComponent& component :
         definition().keys()[static_cast<std::size_t>(key)].components) {
        values.push_back(fieldParam(buffer_, component.field));
    }
    return values;
}

// The parameters of the keyset query from where the sequence stands.
Params RemoteTable::placeParams() const {
    // From the start of a key there is nothing to compare against.
    if (place_.anchor == Anchor::Start) {
        return {};
    }
    Params params = place_.values;
    // Anchored at or after a record, a non-unique key's identity is added to break ties: after
    // record 42 with key value "ACME" the parameters are ("ACME", "42"). Unique keys have no
    // identity column, and AtValues compares the key values alone.
    if (place_.anchor != Anchor::AtValues && !schema_.identityOf(place_.key).empty()) {
        params.emplace_back(std::to_string(place_.identity));
    }
    return params;
}

// ---- positioning -------------------------------------------------------------------------------

int RemoteTable::setToStart(int key) {
    if (!isOpen()) {
        return notOpen();
    }
    if (!validKey(key)) {
        return failDriver("la clave no existe");
    }
    // Any page read ahead belongs to the old place, so it is dropped.
    forgetPage();
    place_ = {key, Anchor::Start, {}, 0};
    return succeed();
}

int RemoteTable::setToKeyValue(int key) {
    if (const int started = setToStart(key); started != kErrorNone) {
        return started;
    }
    // setToStart() has already checked the key and dropped the page; only the anchor and values
    // change.
    place_ = {key, Anchor::AtValues, keyValuesFromBuffer(key), 0};
    return kErrorNone;
}

int RemoteTable::setToPosition(int key, const TablePosition& position) {
    if (const int started = setToStart(key); started != kErrorNone) {
        return started;
    }
    auto decoded = decodePosition(position);
    if (!decoded) {
        return failDriver("la posición no es de esta tabla");
    }
    // A position saved under another key, or whose value count does not match this key's order, is
    // re-read by identity to get this key's values; that fails with kErrorNoRecord if the record
    // is gone.
    if (decoded->key != key || decoded->values.size() != schema_.orderOf(key).size()) {
        // A position in another order: the record's values in this one.
        StoredRow row;
        if (const int found = readByIdentity(decoded->identity, row); found != kErrorNone) {
            return found;
        }
        decoded->values = keyValuesOf(key, row.values);
    }
    place_ = {key, Anchor::AtRecord, std::move(decoded->values), decoded->identity};
    return succeed();
}

TablePosition RemoteTable::position(int key) const {
    // No position without a current record or for an unknown key; the position carries the key
    // values and identity so setToPosition() can resume there.
    if (!current_.present || !validKey(key)) {
        return {};
    }
    return encodePosition(
        {key, Anchor::AtRecord, keyValuesOf(key, current_.values), current_.identity});
}

void RemoteTable::watch() {
    // Only the next put() or deleteCurrent() checks the change counter; each of them clears the
    // flag.
    watching_ = true;
    succeed();
}

TableState RemoteTable::saveState() const {
    // The page read ahead is not part of the state.
    return encodeState({place_, current_, watching_});
}

int RemoteTable::restoreState(const TableState& state) {
    auto decoded = decodeState(state);
    if (!decoded || !validKey(decoded->place.key)) {
        return failDriver("el estado no es de esta tabla");
    }
    // The page belonged to the place being replaced.
    forgetPage();
    place_ = std::move(decoded->place);
    current_ = std::move(decoded->current);
    watching_ = decoded->watching;
    return succeed();
}

// ---- reading -----------------------------------------------------------------------------------

int RemoteTable::next() {
    return read(ScanDirection::Forward);
}

int RemoteTable::previous() {
    return read(ScanDirection::Backward);
}

int RemoteTable::read(ScanDirection direction) {
    if (!isOpen()) {
        return notOpen();
    }
    // A record already read ahead is served without asking the server.
    if (takeFromPage(direction)) {
        return succeed();
    }
    return queryPage(direction);
}

// A record read ahead is served only while this thread's connection has written nothing since
// the page was read (its own writes would otherwise be missed).
bool RemoteTable::takeFromPage(ScanDirection direction) {
    // The page is abandoned when QUICKSCAN is off, it is exhausted, the direction changed, or the
    // connection's write count moved since it was read.
    if (!quickScan_ || page_.empty() || pageDirection_ != direction ||
        connection_->writes() != pageWrites_) {
        forgetPage();
        return false;
    }
    // becomeCurrent() moves the place past this record, so the query run once the page runs out
    // continues after it.
    StoredRow row = std::move(page_.front());
    page_.pop_front();
    becomeCurrent(std::move(row));
    return true;
}

int RemoteTable::queryPage(ScanDirection direction) {
    forgetPage();
    // One record per query without QUICKSCAN, a page of kPageSize with it.
    const int limit = quickScan_ ? kPageSize : 1;
    const int variant = static_cast<int>(direction) * 4 + static_cast<int>(place_.anchor);
    // Taken before the query, so any write from here on makes the page stale.
    const std::uint64_t writes = connection_->writes();
    std::deque<StoredRow> rows;
    if (const int code =
            readRows(readSql(Query::Keyset, place_.key, variant, limit), placeParams(), rows);
        code != kErrorNone) {
        return code;
    }
    // With nothing found the place and the current record stay as they were.
    if (rows.empty()) {
        return fail(kErrorNoRecord);
    }
    // The first row becomes current; the rest are kept for later reads in the same direction.
    becomeCurrent(std::move(rows.front()));
    rows.pop_front();
    page_ = std::move(rows);
    pageDirection_ = direction;
    pageWrites_ = writes;
    return succeed();
}

int RemoteTable::readRows(const std::string& sql, const Params& params,
                          std::deque<StoredRow>& rows) {
    Result result;
    if (const int code = connection_->run(sql, params, result, OnLoss::Retry); code != kErrorNone) {
        return code;
    }
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        rows.push_back(rowOf(result.get(), row));
    }
    return kErrorNone;
}

int RemoteTable::readByIdentity(std::int64_t identity, StoredRow& row) {
    std::deque<StoredRow> rows;
    if (const int code = readRows(schema_.byIdentity(), {std::to_string(identity)}, rows);
        code != kErrorNone) {
        return code;
    }
    if (rows.empty()) {
        return fail(kErrorNoRecord);
    }
    row = std::move(rows.front());
    return kErrorNone;
}

// Loads the buffer, re-anchors the place just after this record in the current key (its key values
// and identity), and keeps identity and change counter for a later put() or deleteCurrent().
void RemoteTable::becomeCurrent(StoredRow row) {
    loadRecord(buffer_, row.values);
    place_ = {place_.key, Anchor::AfterRecord, keyValuesOf(place_.key, row.values), row.identity};
    current_ = {true, row.identity, row.changes, std::move(row.values)};
}

// An exact match on the buffer's key values, at most one row. setToStart() runs first, so a failed
// fetch leaves the place at the key's start.
int RemoteTable::fetch(int key) {
    if (const int started = setToStart(key); started != kErrorNone) {
        return started;
    }
    if (key == kRecordOrder) {
        return failDriver("la clave no existe");
    }
    std::deque<StoredRow> rows;
    if (const int code =
            readRows(readSql(Query::Equality, key, 0, 1), keyValuesFromBuffer(key), rows);
        code != kErrorNone) {
        return code;
    }
    if (rows.empty()) {
        return fail(kErrorNoRecord);
    }
    becomeCurrent(std::move(rows.front()));
    return succeed();
}

// Only the position's identity is used; the place keeps its key and continues after the record
// read.
int RemoteTable::reget(const TablePosition& position) {
    if (!isOpen()) {
        return notOpen();
    }
    const auto decoded = decodePosition(position);
    if (!decoded) {
        return failDriver("la posición no es de esta tabla");
    }
    forgetPage();
    StoredRow row;
    if (const int found = readByIdentity(decoded->identity, row); found != kErrorNone) {
        return found;
    }
    becomeCurrent(std::move(row));
    return succeed();
}

// -1 when closed or when the count query fails.
long long RemoteTable::records() {
    if (!isOpen()) {
        notOpen();
        return -1;
    }
    Result result;
    if (connection_->run(schema_.count(), {}, result, OnLoss::Retry) != kErrorNone) {
        return -1;
    }
    succeed();
    return integerAt(result.get(), 0, 0);
}

// ---- writing -----------------------------------------------------------------------------------

int RemoteTable::write(const std::string& sql, const Params& params, Result& result) {
    // The lock wait is set before every write, so a "Recover=" sent since takes effect on the next
    // one.
    forgetPage();
    if (const int waited = connection_->setLockWait(lockWaitSeconds_); waited != kErrorNone) {
        return waited;
    }
    return connection_->write(sql, params, result);
}

int RemoteTable::add() {
    if (!isOpen()) {
        return notOpen();
    }
    if (const int allowed = writable(); allowed != kErrorNone) {
        return allowed;
    }
    // Stored values in column order; schema_.keyFields() tells storedParams which fields are key
    // components.
    Params values = storedParams(buffer_, schema_.keyFields());
    Result result;
    if (const int code = write(schema_.insert(), values, result); code != kErrorNone) {
        return code;
    }
    if (PQntuples(result.get()) == 0) {
        return fail(kErrorDuplicateKey);  // the insert met a unique key and added nothing
    }
    // The new identity comes from the insert's result; the change counter is taken as 0 and the
    // place is left as it was.
    current_ = {true, integerAt(result.get(), 0, 0), 0, std::move(values)};
    return succeed();
}

int RemoteTable::put() {
    if (!isOpen()) {
        return notOpen();
    }
    if (const int allowed = writable(); allowed != kErrorNone) {
        return allowed;
    }
    if (!current_.present) {
        return fail(kErrorNoRecord);
    }
    // The watch is spent by this call whether the update succeeds or not.
    const bool checked = std::exchange(watching_, false);
    Params values = storedParams(buffer_, schema_.keyFields());
    Params params = values;
    // Parameters follow the update's numbering: stored values, then the identity as $(n+1), then
    // the expected counter as $(n+2) when checked.
    params.emplace_back(std::to_string(current_.identity));
    if (checked) {
        params.emplace_back(std::to_string(current_.changes));
    }
    Result result;
    if (const int code = write(schema_.update(checked), params, result); code != kErrorNone) {
        return code;
    }
    if (PQntuples(result.get()) == 0) {
        // Watched: changed or deleted since it was read. Not watched: deleted.
        return fail(checked ? kErrorRecordChanged : kErrorNoRecord);
    }
    // The counter the server returns becomes the one a later watched write expects.
    current_.changes = integerAt(result.get(), 0, 0);
    current_.values = std::move(values);
    return succeed();
}

int RemoteTable::deleteCurrent() {
    if (!isOpen()) {
        return notOpen();
    }
    if (const int allowed = writable(); allowed != kErrorNone) {
        return allowed;
    }
    if (!current_.present) {
        return fail(kErrorNoRecord);
    }
    const bool checked = std::exchange(watching_, false);
    // The identity first, then the expected change counter when watched.
    Params params = {std::to_string(current_.identity)};
    if (checked) {
        params.emplace_back(std::to_string(current_.changes));
    }
    Result result;
    if (const int code = write(schema_.remove(checked), params, result); code != kErrorNone) {
        return code;
    }
    if (PQntuples(result.get()) == 0) {
        return fail(checked ? kErrorRecordChanged : kErrorNoRecord);
    }
    // Only the current record is forgotten; the place stays, so the next read continues from where
    // it stood.
    current_ = {};
    return succeed();
}

int RemoteTable::empty() {
    if (!isOpen()) {
        return notOpen();
    }
    if (const int allowed = writable(); allowed != kErrorNone) {
        return allowed;
    }
    Result result;
    if (const int code = write(schema_.removeAll(), {}, result); code != kErrorNone) {
        return code;
    }
    // write() has already dropped the page; there is no current record left.
    current_ = {};
    return succeed();
}

// ---- locks, commands, transactions -------------------------------------------------------------

// The whole table locked for writing: other connections read it but wait (up to their lock
// wait) to write it, until unlock commits what was written meanwhile.
int RemoteTable::lock() {
    if (!isOpen()) {
        return notOpen();
    }
    // Locking twice is a no-op; unlock() releases it once.
    if (locked_) {
        return succeed();
    }
    forgetPage();
    const int code = connection_->lockTable(schema_.table(), lockWaitSeconds_);
    locked_ = code == kErrorNone;
    return code;
}

// locked_ is cleared before unlocking, so a failing unlock does not leave the table marked as
// locked.
int RemoteTable::unlock() {
    if (!locked_) {
        return succeed();
    }
    locked_ = false;
    return connection_->unlockTable();
}

// The conditions are written for the local tables' SQL, so the view tests each record itself.
int RemoteTable::setFilter(const std::string& /*where*/, const std::vector<Value>& /*parameters*/) {
    return fail(kErrorNotSupported);
}

int RemoteTable::send(std::string_view command) {
    // "Recover=n" sets the lock wait to a non-negative whole number of seconds, blanks around it
    // allowed ("recover= 30" gives 30); "QUICKSCAN=on|off" switches read-ahead. Anything else is
    // kErrorNotSupported.
    const std::string_view text = trimmed(command);
    constexpr std::string_view kRecover = "Recover=";
    if (startsWithIgnoringCase(text, kRecover)) {
        const std::string_view number = trimmed(text.substr(kRecover.size()));
        int seconds = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), seconds);
        if (error != std::errc() || end != number.data() + number.size() || seconds < 0) {
            return fail(kErrorNotSupported);
        }
        lockWaitSeconds_ = seconds;
        return succeed();
    }
    if (text::equalsIgnoringAsciiCase(text, "QUICKSCAN=on") ||
        text::equalsIgnoringAsciiCase(text, "QUICKSCAN=off")) {
        quickScan_ = text::equalsIgnoringAsciiCase(text, "QUICKSCAN=on");
        forgetPage();
        return succeed();
    }
    return fail(kErrorNotSupported);
}

// Tables of this owner string on this thread share its connection, so one server transaction
// holds all of their writes.
int RemoteTable::startTransaction(std::span<TableDriver* const> tables, int timeoutSeconds) {
    // Every table must be remote, open and on the same connection; the first table's connection is
    // the one the others are compared with.
    std::shared_ptr<Connection> connection;
    for (TableDriver* table : tables) {
        auto* remoteTable = dynamic_cast<RemoteTable*>(table);
        if (remoteTable == nullptr) {
            return fail(kErrorNotSupported);
        }
        if (!remoteTable->isOpen()) {
            return failDriver("una tabla de la transacción no está abierta");
        }
        if (connection != nullptr && remoteTable->connection_ != connection) {
            return fail(kErrorNotSupported);  // another server: no transaction spans both
        }
        connection = remoteTable->connection_;
    }
    if (connection == nullptr) {
        return failDriver("una transacción abarca al menos una tabla");
    }
    // Pages read before the transaction are dropped, so none of them is served inside it.
    for (TableDriver* table : tables) {
        static_cast<RemoteTable*>(table)->forgetPage();
    }
    return connection->beginTransaction(timeoutSeconds);
}

int RemoteTable::commit() {
    forgetPage();
    // Works on a closed table through the thread's connection; with no connection at all there is
    // nothing to commit and it succeeds.
    const auto connection = connection_ != nullptr ? connection_ : threadConnectionOf();
    return connection != nullptr ? connection->commitTransaction() : succeed();
}

int RemoteTable::rollback() {
    forgetPage();
    // Like commit(): falls back to the thread's connection, and succeeds when there is none.
    const auto connection = connection_ != nullptr ? connection_ : threadConnectionOf();
    return connection != nullptr ? connection->rollbackTransaction() : succeed();
}

std::optional<RemoteConnectionInfo> RemoteTable::connectionInfo() {
    if (!isOpen()) {
        return std::nullopt;
    }
    Result result;
    // This backend's own row of pg_stat_ssl: whether SSL is on, its version ("" when none) and the
    // process id.
    if (connection_->run("SELECT ssl, coalesce(version, ''), pid FROM pg_stat_ssl "
                         "WHERE pid = pg_backend_pid()",
                         {}, result, OnLoss::Retry) != kErrorNone ||
        PQntuples(result.get()) != 1) {
        return std::nullopt;
    }
    succeed();
    return RemoteConnectionInfo{std::string_view(PQgetvalue(result.get(), 0, 0)) == "t",
                                PQgetvalue(result.get(), 0, 1),
                                static_cast<int>(integerAt(result.get(), 0, 2))};
}

}  // namespace zev::remote
