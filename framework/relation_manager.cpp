#include "framework/relation_manager.h"

#include <algorithm>

#include "runtime/core/runtime_error.h"
#include "runtime/ui/cursor.h"

namespace zev {
namespace {

constexpr std::uint16_t kConfirmDelete = 11;
constexpr std::uint16_t kTransactionCancelled = 24;
constexpr std::uint16_t kRestrictedDelete = 33;
constexpr std::uint16_t kRestrictedUpdate = 34;
constexpr std::uint16_t kDeleteFailed = 36;
constexpr std::uint16_t kRecordNotUpdated = 7;
constexpr std::uint16_t kRecordChangedFromForm = 8;

// The open, close and quick-scan walks stop at a manager already reached in the same pass, so
// tables related in both directions are visited once.
std::uint64_t nextPassStamp() {
    thread_local std::uint64_t stamp = 0;
    return ++stamp;
}

// The driver table whose transaction is under way on this thread, if any.
thread_local TableDriver* transactionOwner = nullptr;

bool hasRule(RelationRule rule) {
    return rule != RelationRule::None;
}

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

void RelationManager::enlist(std::vector<TableDriver*>& tables, bool forDelete) {
    if (me_.EnsureOpen(UseKind::Untracked) != Level::Done) {
        return;
    }
    TableDriver* driver = &me_.Driver();
    if (std::find(tables.begin(), tables.end(), driver) != tables.end()) {
        return;
    }
    tables.push_back(driver);
    registerOnce();
    for (auto& relation : relations_) {
        const RelationRule mode = forDelete ? relation.deleteMode : relation.updateMode;
        if (mode == RelationRule::Cascade || mode == RelationRule::Clear) {
            relation.related->enlist(tables, forDelete && mode == RelationRule::Cascade);
        }
    }
}

Level RelationManager::startTransaction(bool forDelete) {
    if (!useLogout_) {
        return Level::Done;
    }
    std::vector<TableDriver*> tables;
    enlist(tables, forDelete);
    const int code = me_.Driver().startTransaction(tables, logoutTimeout_);
    if (code == kErrorNotSupported) {
        useLogout_ = false;  // written without a transaction, and without a message
        clearRuntimeError();
        return Level::Done;
    }
    if (code != kErrorNone) {
        return me_.Raise(kTransactionCancelled);
    }
    transactionOwner = &me_.Driver();
    return Level::Done;
}

void RelationManager::rollback() {
    if (transactionOwner != nullptr) {
        const RuntimeError failure = lastRuntimeError();
        transactionOwner->rollback();
        transactionOwner = nullptr;
        // The failure that caused the rollback is what the user is told about.
        setRuntimeError(failure.code, failure.fileErrorCode, failure.fileErrorText);
    }
}

// ---- update ----------------------------------------------------------------------------------

void RelationManager::RememberLinkValues() {
    registerOnce();
    for (auto& relation : relations_) {
        relation.fields->save();
    }
}

Level RelationManager::Update(bool fromForm) {
    Level level = openTree(true);
    if (level == Level::Done) {
        level = startTransaction(false);
    }
    if (level != Level::Done) {
        Close();
        return level;
    }
    level = me_.UpdateQuiet();
    if (level != Level::Done) {
        rollback();
        const bool changedElsewhere =
            me_.LastError() == kRecordNotUpdated || me_.LastError() == kRecordChangedFromForm;
        if (fromForm && me_.LastError() == kRecordNotUpdated) {
            me_.NoteError(kRecordChangedFromForm);
        }
        if (level == Level::Reported) {
            me_.RaiseCurrent();
        }
        Close();
        return changedElsewhere ? Level::Reported : Level::NotDone;
    }
    level = writeChildren();
    if (level == Level::Done && transactionOwner != nullptr) {
        transactionOwner->commit();
        transactionOwner = nullptr;
    }
    if (level == Level::Done) {
        RememberLinkValues();
    }
    Close();
    return level;
}

// Carries this record's changed links down to the tables hanging from it.
Level RelationManager::writeChildren() {
    registerOnce();
    for (auto& relation : relations_) {
        if (!hasRule(relation.updateMode) || !relation.fields->changed()) {
            continue;
        }
        const Level level = relation.related->updateChildren(relation);
        if (level != Level::Done) {
            relation.fields->restore();
            return level;
        }
    }
    return Level::Done;
}

// Positions this (child) table on the first record linked to the parent's old values (or its
// current ones) and reads it. Done with a record; Reported at the end of the linked records;
// another level when the read failed (already shown, transaction rolled back).
Level RelationManager::seekLinked(Relation& parentRelation, bool oldValues) {
    const std::size_t key = *parentRelation.hisKey;
    clearRecord(me_.Buffer());
    if (oldValues) {
        parentRelation.fields->primeOld();
    } else {
        parentRelation.fields->primeNew();
    }
    me_.ClearKey(key, parentRelation.fields->size() + 1, me_.KeyComponentCount(key));
    me_.Driver().setToKeyValue(me_.KeyAt(key).driverKey);
    const Level read = me_.NextQuiet();
    if (read == Level::Fatal) {
        rollback();
        return me_.RaiseCurrent();
    }
    if (read != Level::Done) {
        return Level::Reported;
    }
    const bool linked =
        oldValues ? parentRelation.fields->stillOld() : parentRelation.fields->stillLinked();
    return linked ? Level::Done : Level::Reported;
}

// Run by the child's manager on every record linked to the parent (by its old values, or by
// its current ones). Each record handled stops matching, so every round seeks the first one
// still linked. The child's own position and record are given back at the end.
Level RelationManager::forEachLinked(Relation& parentRelation, bool oldValues,
                                     const std::function<Level()>& handle) {
    if (me_.EnsureOpen(UseKind::Write) != Level::Done) {
        return Level::Fatal;
    }
    int state = me_.SaveTableState();
    Level result = Level::Done;
    for (;;) {
        const Level found = seekLinked(parentRelation, oldValues);
        if (found == Level::Reported) {
            break;
        }
        result = found == Level::Done ? handle() : Level::Reported;
        if (result != Level::Done) {
            break;
        }
    }
    me_.RestoreTableState(state, true);
    return result;
}

// Shows a refusal or failure of this table after undoing the transaction.
Level RelationManager::refuse(std::uint16_t error) {
    if (error != 0) {
        me_.NoteError(error);
    }
    rollback();
    me_.RaiseCurrent();
    return Level::Reported;
}

Level RelationManager::updateChildren(Relation& parentRelation) {
    return forEachLinked(parentRelation, true, [&] {
        RememberLinkValues();
        switch (parentRelation.updateMode) {
            case RelationRule::Restrict:
                refuse(kRestrictedUpdate);
                parentRelation.fields->restore();
                return Level::Reported;
            case RelationRule::Clear:
                parentRelation.fields->clearRight();
                break;
            default:
                parentRelation.fields->primeNew();
        }
        return writeWithRules();
    });
}

Level RelationManager::writeWithRules() {
    if (const Level level = writeChildren(); level != Level::Done) {
        return Level::Reported;
    }
    if (me_.UpdateQuiet() != Level::Done) {
        rollback();
        return me_.RaiseCurrent();
    }
    return Level::Done;
}

// ---- delete ----------------------------------------------------------------------------------

Level RelationManager::Delete(bool ask) {
    if (ask && me_.Raise(kConfirmDelete) != Level::Done) {
        return Level::Cancelled;
    }
    for (;;) {
        const Level level = deleteOnce();
        if (level == Level::Done || level == Level::Fatal) {
            return level;
        }
        if (me_.Raise(kDeleteFailed) != Level::Done) {
            return level;
        }
    }
}

// One try: Fatal for failures that end at once without the retry question.
Level RelationManager::deleteOnce() {
    const BusyCursor busy;
    const TablePosition position = me_.Position();
    if (openTree(true) != Level::Done || startTransaction(true) != Level::Done) {
        Close();
        return Level::Fatal;
    }
    if (me_.RegetQuiet(position) != Level::Done) {
        rollback();
        Close();
        return Level::Fatal;
    }
    for (auto& relation : relations_) {
        if (!hasRule(relation.deleteMode)) {
            continue;
        }
        if (relation.related->deleteChildren(relation) != Level::Done) {
            Close();
            return Level::Fatal;
        }
    }
    Level result = me_.DeleteCurrent(false);
    if (result != Level::Done) {
        result = refuse(0);
    } else if (transactionOwner != nullptr) {
        transactionOwner->commit();
        transactionOwner = nullptr;
    }
    Close();
    return result;
}

Level RelationManager::deleteChildren(Relation& parentRelation) {
    return forEachLinked(parentRelation, false, [&] {
        switch (parentRelation.deleteMode) {
            case RelationRule::Restrict:
                return refuse(kRestrictedDelete);
            case RelationRule::Clear:
                RememberLinkValues();
                parentRelation.fields->clearRight();
                return writeWithRules() == Level::Done ? Level::Done : Level::Reported;
            default:
                if (const Level below = deleteGrandchildren(); below != Level::Done) {
                    return below;
                }
                return me_.DeleteCurrent(false) == Level::Done ? Level::Done : refuse(0);
        }
    });
}

Level RelationManager::deleteGrandchildren() {
    registerOnce();
    for (auto& relation : relations_) {
        if (!hasRule(relation.deleteMode)) {
            continue;
        }
        if (const Level level = relation.related->deleteChildren(relation); level != Level::Done) {
            return level;
        }
    }
    return Level::Done;
}

Level RelationManager::CancelAutoNumber() {
    return me_.CancelAutoNumber([this] { return Delete(false); });
}

}  // namespace zev
