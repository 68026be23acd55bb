#include "framework/relation_manager.h"

#include <algorithm>

#include "runtime/core/runtime_error.h"
#include "runtime/ui/cursor.h"

namespace zev {
namespace {

constexpr std::uint16_t kRetrievalError = 1;
constexpr std::uint16_t kAddError = 4;
constexpr std::uint16_t kRecordNotUpdated = 7;
constexpr std::uint16_t kRecordChangedFromForm = 8;
constexpr std::uint16_t kConfirmDelete = 11;
constexpr std::uint16_t kDeleteError = 13;
constexpr std::uint16_t kTransactionCancelled = 24;
constexpr std::uint16_t kUpdateError = 28;
constexpr std::uint16_t kRestrictedDelete = 33;
constexpr std::uint16_t kRestrictedUpdate = 34;
constexpr std::uint16_t kDeleteFailed = 36;

// The open, close and quick-scan walks stop at a manager already reached in the same pass, so
// tables related in both directions are visited once.
std::uint64_t nextPassStamp() {
    thread_local std::uint64_t stamp = 0;
    return ++stamp;
}

bool hasRule(RelationRule rule) {
    return rule != RelationRule::None;
}

// Whether a change of the parent's links writes the child's records.
bool carries(RelationRule rule) {
    return rule == RelationRule::Cascade || rule == RelationRule::Clear;
}

bool holds(const std::vector<TableDriver*>& tables, const TableDriver* table) {
    return std::find(tables.begin(), tables.end(), table) != tables.end();
}

void addOnce(std::vector<TableDriver*>& tables, TableDriver* table) {
    if (!holds(tables, table)) {
        tables.push_back(table);
    }
}

}  // namespace

// The update under way on this thread: the tables its transaction holds, and those where its
// rules found a linked record although the transaction does not hold them (another station
// linked it after the records were looked for). Such a record is not written: nothing is kept,
// and the update starts again with its table.
struct RelationManager::UpdateTables {
    std::vector<TableDriver*> enlisted;
    std::vector<TableDriver*> missed;
    bool transacted = false;
};

namespace {

thread_local RelationManager::UpdateTables* updateUnderWay = nullptr;

// Makes `tables` the thread's update under way for as long as it lives.
class UpdateScope {
public:
    explicit UpdateScope(RelationManager::UpdateTables& tables) { updateUnderWay = &tables; }
    ~UpdateScope() { updateUnderWay = nullptr; }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
};

}  // namespace

RelationManager::RelationManager(FileManager& me, bool useLogout,
                                 std::function<void(RelationManager&)> registerRelations)
    : me_(me), registerRelations_(std::move(registerRelations)), useLogout_(useLogout) {}

RelationManager::~RelationManager() = default;

void RelationManager::Release() {
    relations_.clear();
    relationsDone_ = false;
}

void RelationManager::registerOnce() {
    if (relationsDone_) {
        return;
    }
    relationsDone_ = true;
    if (registerRelations_) {
        registerRelations_(*this);
    }
}

void RelationManager::AddRelation(RelationManager& related) {
    relations_.push_back({&related, std::nullopt, RelationRule::None, RelationRule::None,
                          std::make_unique<LinkFields>(me_.Buffer(), related.me_.Buffer()), 0});
}

void RelationManager::AddRelation(RelationManager& related, RelationRule updateMode,
                                  RelationRule deleteMode, std::size_t hisKey) {
    relations_.push_back({&related, hisKey, updateMode, deleteMode,
                          std::make_unique<LinkFields>(me_.Buffer(), related.me_.Buffer()), 0});
}

void RelationManager::AddLinkField(std::size_t myField, std::size_t hisField) {
    relations_.back().fields->add(myField, hisField);
}

std::vector<int> RelationManager::RelationOpenCounts() const {
    std::vector<int> counts;
    for (const auto& relation : relations_) {
        counts.push_back(relation.opened);
    }
    return counts;
}

// ---- open and close walks --------------------------------------------------------------------

Level RelationManager::Open() {
    return openTree(!me_.LazyOpen());
}

// The top of an open walk. Writes force physical opens all the way down, so every table their
// rules may reach is usable inside the transaction.
Level RelationManager::openTree(bool forcing) {
    const std::uint64_t stamp = nextPassStamp();
    lastTouched_ = stamp;
    forcingOpen_ = forcing;
    Level level = me_.Open();
    if (level == Level::Done) {
        level = me_.EnsureOpen(UseKind::Write);
    }
    registerOnce();
    for (auto& relation : relations_) {
        if (level != Level::Done) {
            break;
        }
        const long before = relation.related->me_.Opened();
        level = relation.related->openWalk(stamp, forcingOpen_);
        if (relation.related->me_.Opened() > before) {
            ++relation.opened;
        }
    }
    forcingOpen_ = false;
    return level;
}

Level RelationManager::openWalk(std::uint64_t stamp, bool forcing) {
    if (lastTouched_ == stamp) {
        return Level::Done;
    }
    lastTouched_ = stamp;
    forcingOpen_ = forcing || !me_.LazyOpen();
    Level level = me_.Open(forcingOpen_);
    if (forcingOpen_) {
        registerOnce();
    }
    for (auto& relation : relations_) {
        if (level != Level::Done) {
            break;
        }
        const long before = relation.related->me_.Opened();
        level = relation.related->openWalk(stamp, forcingOpen_);
        if (relation.related->me_.Opened() > before) {
            ++relation.opened;
        }
    }
    forcingOpen_ = false;
    return level;
}

Level RelationManager::Close() {
    const std::uint64_t stamp = nextPassStamp();
    closeWalk(stamp);
    return Level::Done;
}

void RelationManager::closeWalk(std::uint64_t stamp) {
    if (lastTouched_ == stamp) {
        return;
    }
    lastTouched_ = stamp;
    me_.Close();
    for (auto& relation : relations_) {
        if (relation.opened > 0) {
            const long before = relation.related->me_.Opened();
            relation.related->closeWalk(stamp);
            if (relation.related->me_.Opened() < before) {
                --relation.opened;
            }
        }
    }
}

void RelationManager::SetFastScan(bool on, int spread) {
    fastScanWalk(nextPassStamp(), on, spread);
}

void RelationManager::fastScanWalk(std::uint64_t stamp, bool on, int spread) {
    if (lastTouched_ == stamp) {
        return;
    }
    lastTouched_ = stamp;
    if (me_.Initialized() && me_.Used()) {
        me_.Driver().send(on ? "QUICKSCAN=on" : "QUICKSCAN=off");
    }
    if (spread == 0) {
        return;
    }
    for (auto& relation : relations_) {
        const bool hangs = relation.hisKey.has_value();
        if ((spread == 1 && hangs) || (spread == 2 && !hangs)) {
            continue;
        }
        relation.related->fastScanWalk(stamp, on, spread);
    }
}

// ---- transactions ----------------------------------------------------------------------------

// Adds this table to `tables` once; false when it was there already or cannot be used (its open
// told why).
bool RelationManager::enlistMe(std::vector<TableDriver*>& tables) {
    if (me_.EnsureOpen(UseKind::Untracked) != Level::Done) {
        return false;
    }
    if (holds(tables, &me_.Driver())) {
        return false;
    }
    tables.push_back(&me_.Driver());
    return true;
}

void RelationManager::enlist(std::vector<TableDriver*>& tables, bool forDelete) {
    if (!enlistMe(tables)) {
        return;
    }
    registerOnce();
    for (auto& relation : relations_) {
        const RelationRule mode = forDelete ? relation.deleteMode : relation.updateMode;
        if (mode == RelationRule::Cascade || mode == RelationRule::Clear) {
            relation.related->enlist(tables, forDelete && mode == RelationRule::Cascade);
        }
    }
}

// What an update of the record in the buffer writes: this table, the tables below it that hold
// records its changed links reach, and the companion's tables. Enlisting every table the rules
// could reach would take a parent with many related tables past what one transaction holds,
// though most of them hold none of its records.
std::vector<TableDriver*> RelationManager::tablesForUpdate(const SaveCompanion* companion) {
    std::vector<TableDriver*> tables;
    enlistMe(tables);
    enlistCarried(tables);
    if (companion != nullptr) {
        for (RelationManager* table : companion->tables) {
            table->enlistMe(tables);
        }
    }
    return tables;
}

// The tables below this table's record that its changed links reach.
void RelationManager::enlistCarried(std::vector<TableDriver*>& tables) {
    registerOnce();
    for (auto& relation : relations_) {
        if (carries(relation.updateMode) && relation.fields->changed()) {
            relation.related->enlistLinked(relation, tables);
        }
    }
}

// Run by a child's manager: enlists it when it holds records linked to the parent's old values,
// and below it what its own rules carry from each of them once it takes the parent's new values.
// A table that cannot be read is enlisted, so the write itself tells why. The child's position
// and record are given back.
void RelationManager::enlistLinked(Relation& parentRelation, std::vector<TableDriver*>& tables) {
    if (me_.EnsureOpen(UseKind::Untracked) != Level::Done) {
        return;
    }
    registerOnce();
    const bool carriesFurther =
        std::any_of(relations_.begin(), relations_.end(),
                    [](const Relation& r) { return carries(r.updateMode); });
    int state = me_.SaveTableState();
    if (positionAtLinked(parentRelation, true) != kErrorNone) {
        enlistMe(tables);
    } else {
        for (;;) {
            if (me_.NextQuiet() != Level::Done) {
                if (!me_.AtEnd()) {
                    enlistMe(tables);
                }
                break;
            }
            if (!parentRelation.fields->stillOld()) {
                break;
            }
            enlistMe(tables);
            if (!carriesFurther) {
                break;  // one linked record is enough
            }
            RememberLinkValues();
            if (parentRelation.updateMode == RelationRule::Clear) {
                parentRelation.fields->clearRight();
            } else {
                parentRelation.fields->primeNew();
            }
            enlistCarried(tables);
        }
    }
    me_.RestoreTableState(state, true);
}

// Starts the thread's transaction over `tables`. A driver without transactions writes without
// one, and without a message.
Level RelationManager::start(const std::vector<TableDriver*>& tables,
                             TableTransaction& transaction) {
    transaction = TableTransaction::begin(tables, logoutTimeout_);
    if (transaction.code() == kErrorNotSupported) {
        useLogout_ = false;
        clearRuntimeError();
        return Level::Done;
    }
    return transaction.code() == kErrorNone ? Level::Done : me_.Raise(kTransactionCancelled);
}

Level RelationManager::beginTransaction(bool forDelete, TableTransaction& transaction) {
    if (!useLogout_) {
        return Level::Done;
    }
    std::vector<TableDriver*> tables;
    enlist(tables, forDelete);
    return start(tables, transaction);
}

// Under the transaction's locks the records the links reach are looked for again: one another
// station linked since they were first looked for would otherwise stay behind, so the
// transaction starts again with its table. `tables` only grows, so this ends.
Level RelationManager::beginUpdate(const SaveCompanion* companion, UpdateTables& tables,
                                   TableTransaction& transaction) {
    tables.transacted = false;
    if (!useLogout_) {
        return Level::Done;
    }
    for (TableDriver* table : tablesForUpdate(companion)) {
        addOnce(tables.enlisted, table);
    }
    for (;;) {
        if (const Level level = start(tables.enlisted, transaction);
            level != Level::Done || !useLogout_) {
            return level;
        }
        const std::size_t enlisted = tables.enlisted.size();
        for (TableDriver* table : tablesForUpdate(companion)) {
            addOnce(tables.enlisted, table);
        }
        if (tables.enlisted.size() == enlisted) {
            tables.transacted = true;
            return Level::Done;
        }
        transaction.rollback();
    }
}

// Keeps the writes. A commit refused (another station still reading a table, a full disk) kept
// none of them: the user is told why with `error`, and the record stays as they typed it.
Level RelationManager::commit(TableTransaction& transaction, std::uint16_t error) {
    if (transaction.commit() == kErrorNone) {
        return Level::Done;
    }
    return me_.Raise(error);
}

// Tells a refusal or failure of this table (`error`, or the one noted when 0) once the
// transaction is undone, so no other station waits on its locks while the message shows.
Level RelationManager::refuse(TableTransaction& transaction, std::uint16_t error) {
    if (error != 0) {
        me_.NoteError(error);
    }
    transaction.rollback();
    me_.RaiseCurrent();
    return Level::Reported;
}

// Makes the companion's writes; a failure is told once the transaction is undone.
Level RelationManager::writeCompanion(const SaveCompanion* companion,
                                      TableTransaction& transaction) {
    if (companion == nullptr || !companion->write) {
        return Level::Done;
    }
    FileManager* failed = companion->write();
    if (failed == nullptr) {
        return Level::Done;
    }
    transaction.rollback();
    failed->RaiseCurrent();
    return Level::Reported;
}

// ---- update ----------------------------------------------------------------------------------

void RelationManager::RememberLinkValues() {
    registerOnce();
    for (auto& relation : relations_) {
        relation.fields->save();
    }
}

Level RelationManager::Update(bool fromForm, const SaveCompanion* companion) {
    Level level = openTree(true);
    UpdateTables tables;
    const UpdateScope scope(tables);
    const RecordSnapshot typed = takeSnapshot(me_.Buffer());
    while (level == Level::Done) {
        TableTransaction transaction;
        level = beginUpdate(companion, tables, transaction);
        if (level == Level::Done) {
            level = updateRecord(fromForm, companion, transaction);
        }
        if (tables.missed.empty()) {
            break;
        }
        for (TableDriver* table : tables.missed) {
            addOnce(tables.enlisted, table);
        }
        tables.missed.clear();
        restoreSnapshot(me_.Buffer(), typed);  // the links a failed carry put back
        level = Level::Done;
    }
    Close();
    return level;
}

// Writes this record, carries its changed links down and makes the companion's writes; all of
// it is kept, or none.
Level RelationManager::updateRecord(bool fromForm, const SaveCompanion* companion,
                                    TableTransaction& transaction) {
    if (const Level written = me_.UpdateQuiet(); written != Level::Done) {
        transaction.rollback();
        const bool changedElsewhere =
            me_.LastError() == kRecordNotUpdated || me_.LastError() == kRecordChangedFromForm;
        if (fromForm && me_.LastError() == kRecordNotUpdated) {
            me_.NoteError(kRecordChangedFromForm);
        }
        if (written == Level::Reported) {
            me_.RaiseCurrent();
        }
        return changedElsewhere ? Level::Reported : Level::NotDone;
    }
    if (const Level children = writeChildren(transaction); children != Level::Done) {
        return children;
    }
    if (const Level written = writeCompanion(companion, transaction); written != Level::Done) {
        return written;
    }
    if (const Level kept = commit(transaction, kUpdateError); kept != Level::Done) {
        return kept;
    }
    RememberLinkValues();
    return Level::Done;
}

// Carries this record's changed links down to the tables hanging from it.
Level RelationManager::writeChildren(TableTransaction& transaction) {
    registerOnce();
    for (auto& relation : relations_) {
        if (!hasRule(relation.updateMode) || !relation.fields->changed()) {
            continue;
        }
        const Level level = relation.related->updateChildren(relation, transaction);
        if (level != Level::Done) {
            relation.fields->restore();
            return level;
        }
    }
    return Level::Done;
}

Level RelationManager::writeWithRules(TableTransaction& transaction) {
    if (writeChildren(transaction) != Level::Done) {
        return Level::Reported;
    }
    if (me_.UpdateQuiet() != Level::Done) {
        return refuse(transaction, 0);
    }
    return Level::Done;
}

// Whether the update under way may write this table: its transaction holds it, or there is
// none. Else the table is noted for the update's next try, and this one is undone.
bool RelationManager::heldByUpdate(TableTransaction& transaction) {
    if (updateUnderWay == nullptr || !updateUnderWay->transacted ||
        holds(updateUnderWay->enlisted, &me_.Driver())) {
        return true;
    }
    updateUnderWay->missed.push_back(&me_.Driver());
    transaction.rollback();
    return false;
}

Level RelationManager::updateChildren(Relation& parentRelation, TableTransaction& transaction) {
    return forEachLinked(parentRelation, true, transaction, [&] {
        if (!heldByUpdate(transaction)) {
            return Level::Reported;
        }
        RememberLinkValues();
        switch (parentRelation.updateMode) {
            case RelationRule::Restrict:
                refuse(transaction, kRestrictedUpdate);
                parentRelation.fields->restore();
                return Level::Reported;
            case RelationRule::Clear:
                parentRelation.fields->clearRight();
                break;
            default:
                parentRelation.fields->primeNew();
        }
        return writeWithRules(transaction);
    });
}

// Positions this (child) table before the first record linked to the parent's old values (or
// its current ones); answers the driver's code.
int RelationManager::positionAtLinked(Relation& parentRelation, bool oldValues) {
    const std::size_t key = *parentRelation.hisKey;
    clearRecord(me_.Buffer());
    if (oldValues) {
        parentRelation.fields->primeOld();
    } else {
        parentRelation.fields->primeNew();
    }
    me_.ClearKey(key, parentRelation.fields->size() + 1, me_.KeyComponentCount(key));
    return me_.Driver().setToKeyValue(me_.KeyAt(key).driverKey);
}

// Positions this (child) table on the first record linked to the parent's old values (or its
// current ones) and reads it. A read that fails is told once the transaction is undone.
RelationManager::Linked RelationManager::seekLinked(Relation& parentRelation, bool oldValues,
                                                    TableTransaction& transaction) {
    if (positionAtLinked(parentRelation, oldValues) != kErrorNone) {
        refuse(transaction, kRetrievalError);
        return Linked::Failed;
    }
    const Level read = me_.NextQuiet();
    if (read == Level::Reported && me_.AtEnd()) {
        return Linked::NoMore;
    }
    if (read != Level::Done) {
        refuse(transaction, 0);
        return Linked::Failed;
    }
    const bool linked =
        oldValues ? parentRelation.fields->stillOld() : parentRelation.fields->stillLinked();
    return linked ? Linked::Found : Linked::NoMore;
}

// Run by the child's manager on every record linked to the parent (by its old values, or by
// its current ones). Each record handled stops matching, so every round seeks the first one
// still linked. The child's own position and record are given back at the end.
Level RelationManager::forEachLinked(Relation& parentRelation, bool oldValues,
                                     TableTransaction& transaction,
                                     const std::function<Level()>& handle) {
    if (me_.EnsureOpen(UseKind::Write) != Level::Done) {
        return Level::Reported;  // told by the open
    }
    int state = me_.SaveTableState();
    Level result = Level::Done;
    for (;;) {
        const Linked found = seekLinked(parentRelation, oldValues, transaction);
        if (found == Linked::NoMore) {
            break;
        }
        result = found == Linked::Found ? handle() : Level::Reported;
        if (result != Level::Done) {
            break;
        }
    }
    me_.RestoreTableState(state, true);
    return result;
}

// ---- insert ----------------------------------------------------------------------------------

Level RelationManager::Insert(const SaveCompanion& companion) {
    TableTransaction transaction;
    Level level = openTree(true);
    std::size_t opened = 0;
    for (; level == Level::Done && opened < companion.tables.size(); ++opened) {
        level = companion.tables[opened]->Open();
    }
    if (level == Level::Done && useLogout_) {
        std::vector<TableDriver*> tables;
        enlistMe(tables);
        for (RelationManager* table : companion.tables) {
            table->enlistMe(tables);
        }
        level = start(tables, transaction);
    }
    if (level == Level::Done) {
        level = insertRecord(companion, transaction);
    }
    while (opened > 0) {
        companion.tables[--opened]->Close();
    }
    Close();
    return level;
}

Level RelationManager::insertRecord(const SaveCompanion& companion, TableTransaction& transaction) {
    if (const Level added = me_.InsertQuiet(); added != Level::Done) {
        transaction.rollback();
        if (added == Level::Reported) {
            me_.RaiseCurrent();
        }
        return Level::Reported;
    }
    if (const Level written = writeCompanion(&companion, transaction); written != Level::Done) {
        return written;
    }
    if (const Level kept = commit(transaction, kAddError); kept != Level::Done) {
        return kept;
    }
    RememberLinkValues();
    return Level::Done;
}

// ---- delete ----------------------------------------------------------------------------------

Level RelationManager::Delete(bool ask) {
    if (ask && me_.Raise(kConfirmDelete) != Level::Done) {
        return Level::Cancelled;
    }
    for (;;) {
        const DeleteAttempt attempt = deleteOnce();
        if (attempt.level == Level::Done || !attempt.mayRetry) {
            return attempt.level;
        }
        if (me_.Raise(kDeleteFailed) != Level::Done) {
            return attempt.level;
        }
    }
}

// One try, under the busy cursor. A failure before the record's own delete (opening, the
// transaction, re-reading it, the rules of the records hanging from it) ends the request at
// once; a refused delete or commit may be tried again.
RelationManager::DeleteAttempt RelationManager::deleteOnce() {
    const BusyCursor busy;
    const TablePosition position = me_.Position();
    TableTransaction transaction;
    Level level = openTree(true);
    if (level == Level::Done) {
        level = beginTransaction(true, transaction);
    }
    if (level == Level::Done) {
        level = deleteDependants(position, transaction);
    }
    if (level != Level::Done) {
        Close();
        return {level, false};
    }
    if (me_.DeleteCurrent(false) != Level::Done) {
        level = refuse(transaction, 0);
    } else {
        level = commit(transaction, kDeleteError);
        if (level != Level::Done) {
            // The delete was undone: the record is back, current again for the next try
            // (which tells it if the record went meanwhile).
            me_.RegetQuiet(position);
        }
    }
    Close();
    return {level, true};
}

// Reads the record again inside the transaction, then applies the delete rules to the records
// hanging from it.
Level RelationManager::deleteDependants(const TablePosition& position,
                                        TableTransaction& transaction) {
    if (me_.RegetQuiet(position) != Level::Done) {
        return refuse(transaction, kRetrievalError);
    }
    return applyDeleteRules(transaction);
}

Level RelationManager::applyDeleteRules(TableTransaction& transaction) {
    registerOnce();
    for (auto& relation : relations_) {
        if (!hasRule(relation.deleteMode)) {
            continue;
        }
        if (const Level level = relation.related->deleteChildren(relation, transaction);
            level != Level::Done) {
            return level;
        }
    }
    return Level::Done;
}

Level RelationManager::deleteChildren(Relation& parentRelation, TableTransaction& transaction) {
    return forEachLinked(parentRelation, false, transaction, [&] {
        switch (parentRelation.deleteMode) {
            case RelationRule::Restrict:
                return refuse(transaction, kRestrictedDelete);
            case RelationRule::Clear:
                RememberLinkValues();
                parentRelation.fields->clearRight();
                return writeWithRules(transaction);
            default:
                if (const Level below = applyDeleteRules(transaction); below != Level::Done) {
                    return below;
                }
                return me_.DeleteCurrent(false) == Level::Done ? Level::Done
                                                               : refuse(transaction, 0);
        }
    });
}

Level RelationManager::CancelAutoNumber() {
    return me_.CancelAutoNumber([this] { return Delete(false); });
}

}  // namespace zev
