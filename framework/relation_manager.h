#pragma once
// The relation manager: one per table, beside its file manager. It knows the table's relations,
// opens and closes the related tables together with its own, and carries out changes and
// deletions with their referential rules (cascade, clear, restrict, to any depth) as one
// transaction across every table the rules touch.
//
// Like its file manager it belongs to one thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/file_manager.h"
#include "framework/level.h"
#include "framework/link_fields.h"
#include "framework/relation_definition.h"
#include "runtime/tables/table_transaction.h"

namespace zev {

class RelationManager;

// Writes that belong with a record's save (a record another table keeps for it): made inside the
// save's transaction once the record and the records its rules carry are written, so they are
// kept exactly when the record is.
struct SaveCompanion {
    std::vector<RelationManager*> tables;  // the tables `write` writes, enlisted with the record's
    // Writes quietly on the save's thread; null when all was written, else the file manager
    // whose noted error tells why, told once the transaction is undone.
    std::function<FileManager*()> write;
};

class RelationManager {
public:
    // `registerRelations` adds the table's relations the first time they are needed.
    RelationManager(FileManager& me, bool useLogout = true,
                    std::function<void(RelationManager&)> registerRelations = {});
    virtual ~RelationManager();
    RelationManager(const RelationManager&) = delete;
    RelationManager& operator=(const RelationManager&) = delete;

    FileManager& Me() { return me_; }

    // A relation to a table this one looks up (no rules).
    void AddRelation(RelationManager& related);
    // A relation to a table that hangs from this one, found through `hisKey` (a key number of
    // the related file manager) with the rules given; its link fields follow with AddLinkField.
    void AddRelation(RelationManager& related, RelationRule updateMode, RelationRule deleteMode,
                     std::size_t hisKey);
    void AddLinkField(std::size_t myField, std::size_t hisField);

    virtual Level Open();
    virtual Level Close();
    // Update writes the record in the buffer, Delete removes the current one, each with the
    // rules of the tables hanging from it, in one transaction: every write is kept or none.
    // Both answer Done, NotDone (the record failed its checks; nothing told), Cancelled (the
    // user declined), Reported (a refusal or a failure, a refused commit included, told to the
    // user once the transaction was undone) or the level of a table that could not be opened.
    // A failed change leaves the user's record in the buffer, except linking fields a restrict
    // rule kept from changing, which show their old values again.
    //
    // An update enlists only the tables it writes: this one, and each table whose rules carry a
    // changed link to records that hold it, looked for again once the transaction holds its
    // locks, so a record linked meanwhile is carried too (the transaction starts again with its
    // table). A change that would write more tables than one transaction holds is refused whole.
    virtual Level Update(bool fromForm, const SaveCompanion* companion = nullptr);
    // Adds the record in the buffer together with the companion's writes, in one transaction;
    // answers as Update.
    virtual Level Insert(const SaveCompanion& companion);
    virtual Level Delete(bool ask);
    virtual Level CancelAutoNumber();
    virtual void RememberLinkValues();
    // spread: 0 this table only, 1 the tables it looks up, 2 the tables hanging from it,
    // any other value all related tables.
    virtual void SetFastScan(bool on, int spread = 0);
    virtual void Release();

    void SetUseLogout(bool use) { useLogout_ = use; }
    bool UseLogout() const { return useLogout_; }
    void SetLogoutTimeout(int seconds) { logoutTimeout_ = seconds; }

    // How many opens this manager made on each related table and has not undone yet.
    std::vector<int> RelationOpenCounts() const;

    struct UpdateTables;

private:
    struct Relation {
        RelationManager* related;
        std::optional<std::size_t> hisKey;
        RelationRule updateMode = RelationRule::None;
        RelationRule deleteMode = RelationRule::None;
        std::unique_ptr<LinkFields> fields;
        int opened = 0;
    };

    // How one try of a delete ended, and whether the user may be asked to try it again.
    struct DeleteAttempt {
        Level level;
        bool mayRetry;
    };
    // What looking for the next record linked to a parent found.
    enum class Linked { Found, NoMore, Failed };

    void registerOnce();
    Level openTree(bool forcing);
    Level openWalk(std::uint64_t stamp, bool forcing);
    void closeWalk(std::uint64_t stamp);
    void fastScanWalk(std::uint64_t stamp, bool on, int spread);
    bool enlistMe(std::vector<TableDriver*>& tables);
    void enlist(std::vector<TableDriver*>& tables, bool forDelete);
    std::vector<TableDriver*> tablesForUpdate(const SaveCompanion* companion);
    void enlistLinked(Relation& parentRelation, std::vector<TableDriver*>& tables);
    void enlistCarried(std::vector<TableDriver*>& tables);
    Level start(const std::vector<TableDriver*>& tables, TableTransaction& transaction);
    Level beginTransaction(bool forDelete, TableTransaction& transaction);
    Level beginUpdate(const SaveCompanion* companion, UpdateTables& tables,
                      TableTransaction& transaction);
    bool heldByUpdate(TableTransaction& transaction);
    Level commit(TableTransaction& transaction, std::uint16_t error);
    Level refuse(TableTransaction& transaction, std::uint16_t error);
    Level writeCompanion(const SaveCompanion* companion, TableTransaction& transaction);
    Level updateRecord(bool fromForm, const SaveCompanion* companion,
                       TableTransaction& transaction);
    Level insertRecord(const SaveCompanion& companion, TableTransaction& transaction);
    Level writeChildren(TableTransaction& transaction);
    Level writeWithRules(TableTransaction& transaction);
    Level updateChildren(Relation& parentRelation, TableTransaction& transaction);
    int positionAtLinked(Relation& parentRelation, bool oldValues);
    Linked seekLinked(Relation& parentRelation, bool oldValues, TableTransaction& transaction);
    Level forEachLinked(Relation& parentRelation, bool oldValues, TableTransaction& transaction,
                        const std::function<Level()>& handle);
    DeleteAttempt deleteOnce();
    Level deleteDependants(const TablePosition& position, TableTransaction& transaction);
    Level applyDeleteRules(TableTransaction& transaction);
    Level deleteChildren(Relation& parentRelation, TableTransaction& transaction);

    FileManager& me_;
    std::function<void(RelationManager&)> registerRelations_;
    std::vector<Relation> relations_;
    bool useLogout_;
    int logoutTimeout_ = 2;
    std::uint64_t lastTouched_ = 0;
    bool forcingOpen_ = false;
    bool relationsDone_ = false;
};

}  // namespace zev
