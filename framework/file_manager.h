#pragma once
// The file manager: the one way forms, lists, processes and reports reach a table.
//
// It counts logical opens and opens lazily on first use, creates a missing table, rebuilds
// damaged keys, numbers auto-increment keys, detects records changed by another station, keeps
// record snapshots and saved table states, refills work tables in one transaction, and reports
// every failure through the error manager with the table's label as %File. Operations come in
// pairs: the plain one shows the error and returns the level the user's answer produced; the
// Quiet one only notes the error (LASTERROR) and returns Level::Reported (or Level::Fatal),
// leaving the report to RaiseCurrent.
//
// A file manager belongs to one thread, like its record buffer and driver table.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/error_manager.h"
#include "framework/level.h"
#include "framework/table_opener.h"
#include "runtime/core/record.h"
#include "runtime/tables/table_driver.h"

namespace zev {

// How EnsureOpen is asked to make the table usable.
enum class UseKind : int {
    Read = 1,       // a read that leaves the caller's record alone
    Write = 2,      // the usual use: reads and writes
    Replace = 3,    // a use that replaces the record (the caller's record is not restored)
    Untracked = 4,  // a use the usage tracker does not see
    Declare = 5,    // the open itself: only make sure the table is declared
};

// Which driver operation a trigger hook is about.
enum class TableOperation { Insert, Update, Delete };

class WorkTableRows;

class FileManager {
public:
    struct Key {
        int driverKey;            // index into the definition's keys
        std::string description;  // %Key in messages; the key's label when empty
        unsigned autoInc;         // 1-based auto-numbered component; 0 = none
        bool dups;
        bool noCase;
    };

    FileManager(const TableDefinition& table, std::unique_ptr<TableDriver> driver, RecordRef buffer,
                ErrorManager& errors, std::unique_ptr<TableOpener> opener = makeThreadOpener());
    virtual ~FileManager();
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // Declaration and release.
    virtual void Init();
    virtual void Release();
    void AddKey(std::size_t driverKey, std::string_view description, unsigned autoIncComponent);

    // Opening and closing.
    virtual Level Open(bool force = false);
    virtual Level OpenQuiet(bool force = false);
    virtual Level Close();
    virtual Level EnsureOpen(UseKind kind);
    virtual void ExposeFields();

    // Reading.
    virtual Level Next();
    virtual Level NextQuiet();
    virtual Level Previous();
    virtual Level PreviousQuiet();
    // Reads the record whose key `key` equals the buffer's key values.
    virtual Level Fetch(std::size_t key);
    virtual Level FetchQuiet(std::size_t key);
    // Reads the record at `position` again (through PRIMARYKEY when set).
    Level RegetQuiet(const TablePosition& position);
    // The current record's position (by PRIMARYKEY when set, else in record order).
    TablePosition Position() const;
    bool AtEnd() const { return atEof_; }

    // Writing.
    virtual Level Insert();
    virtual Level InsertQuiet();
    // mode 0: quiet; 1: reporting; 2: from a form (a record changed by another station is
    // error 8, which tells the user the ditto button restores their values).
    virtual Level Update(int mode = 1);
    virtual Level UpdateQuiet();
    virtual Level DeleteCurrent(bool ask);
    virtual Level AssignAutoNumber();
    virtual Level AssignAutoNumberQuiet();
    // Removes the placeholder of a numbered insert the user abandoned. `restorer`, when given,
    // deletes it (a relation manager applies its rules); else it is deleted without a question.
    virtual Level CancelAutoNumber(std::function<Level()> restorer = {});
    virtual void FillDefaults() {}
    virtual void PrepareRecord(bool keepBuffer = false);

    // Work tables. Refills one (the validation error list, the reports' copies): the table is
    // opened and locked, emptied, given the rows `fill` adds through the WorkTableRows lent to
    // it, and the whole is kept in one transaction, so another connection reading it sees the
    // old rows or every new one, never part of either. Kept only when `fill` answers Done and
    // every add and the commit succeed; any other end undoes everything and answers the level
    // of a failure told by then (a failed add or commit is told here, after the undo). The
    // caller neither commits nor unlocks, so it cannot forget to; its fill asks the user
    // nothing, since other stations wait to write the table meanwhile.
    Level RefillWorkTable(const std::function<Level(WorkTableRows&)>& fill);

    // A table that declares another's file a second time validates its records by that
    // table's rules.
    void SetAliasedFile(FileManager* aliased) { aliased_ = aliased; }

    // Field validation: per-table rules override CheckFieldRule (0 valid).
    virtual Level CheckFieldRule(std::size_t field, bool report);
    Level CheckField(std::size_t field) { return CheckFieldRule(field, true); }
    Level CheckFieldQuiet(std::size_t field) { return CheckFieldRule(field, false); }
    Level CheckFields(std::size_t low, std::size_t high, std::size_t& failed);
    Level CheckRecord(std::size_t& failed);

    // Trigger hooks: false stops the operation.
    virtual bool BeforeOperation(TableOperation) { return true; }
    virtual void AfterOperation(TableOperation) {}

    // Snapshots of the record, its memos and null flags.
    virtual int MakeSnapshot();
    virtual void RestoreSnapshot(int& id, bool restore);
    virtual bool MatchesSnapshot(int id) const;
    // Saved table states: the record, the driver's position and AUTOINCDONE.
    int SaveTableState();
    void RestoreTableState(int& id, bool restoreBuffer);

    // Errors.
    void NoteError(std::uint16_t id);
    Level Raise(std::uint16_t id);
    Level RaiseCurrent();
    Level RaiseWithText(std::uint16_t id, std::string_view text);
    std::uint16_t LastError() const { return lastError_; }

    // Keys.
    std::string TableName() const;
    std::size_t KeyCount() const { return keys_.size(); }
    const Key& KeyAt(std::size_t key) const { return keys_.at(key); }
    std::size_t KeyComponentCount(std::size_t key) const;
    std::size_t KeyComponentField(std::size_t key, std::size_t n) const;
    std::string KeyComponentName(std::size_t key, std::size_t n) const;
    bool KeyComponentAscending(std::size_t key, std::size_t n) const;
    // "+EMP:RUT,-INF:FECHABALANCE" from component `first` (1-based) on.
    std::string KeyOrderText(std::size_t key, std::size_t first = 1) const;
    // Sets components first..last (1-based) to their lowest values, or highest with `high`,
    // each as its direction orders them.
    void ClearKey(std::size_t key, std::size_t first, std::size_t last, bool high = false);

    // Settings and state the other managers read.
    TableDriver& Driver() { return *driver_; }
    const TableDefinition& Definition() const { return table_; }
    const RecordRef& Buffer() const { return buffer_; }
    ErrorManager& Errors() { return errors_; }
    long Opened() const { return opened_; }
    bool Used() const { return used_; }
    bool Initialized() const { return initialized_; }
    bool LazyOpen() const { return lazyOpen_; }
    void SetLazyOpen(bool lazy) { lazyOpen_ = lazy; }
    void SetCreate(bool create) { create_ = create; }
    void SetOpenMode(std::uint8_t mode) { openMode_ = mode; }
    std::uint8_t OpenMode() const { return openMode_; }
    void SetLockRecover(int seconds) { lockRecover_ = seconds; }
    // 0 = positions in record order; n = the n-th key.
    void SetPrimaryKey(std::size_t key) { primaryKey_ = key; }
    void SetSkipHeldRecords(bool skip) { skipHeldRecords_ = skip; }
    void SetSavePreviousBuffer(bool save) { savePreviousBuffer_ = save; }
    const std::string& PreviousBuffer() const { return previousBuffer_; }
    bool AutoIncDone() const { return autoIncDone_; }

private:
    friend class WorkTableRows;
    enum class Report { Quiet, Show };

    void declareOnce();
    Level physicalOpen(Report report);
    int openRecovering();
    int openPastLock(Report report);
    bool opensWithoutWaiting(std::uint8_t mode);
    Level fail(Report report);
    Level readSequential(bool forward, Report report);
    Level insert(Report report);
    Level update(int mode);
    Level assignAutoNumber(Report report);
    Level numberOnce(Report report, int& driverCode);
    Level numberKey(const Key& key, Report report);
    std::optional<std::size_t> duplicatedKey(bool writtenOver);
    void noteDuplicatedKey();
    Level refill(const std::function<Level(WorkTableRows&)>& fill);
    Level addWorkRow(bool keepFirst);
    int driverKeyOfPrimary() const;
    int runDriver(TableOperation operation, const std::function<int()>& call);
    void afterRead();

    const TableDefinition& table_;
    std::unique_ptr<TableDriver> driver_;
    RecordRef buffer_;
    ErrorManager& errors_;
    std::unique_ptr<TableOpener> opener_;
    FileManager* aliased_ = nullptr;

    std::vector<Key> keys_;
    std::map<int, RecordSnapshot> buffers_;
    int nextSnapshotId_ = 1;
    struct SavedState {
        int id;
        int bufferSnapshot;
        bool autoIncDone;
        TableState state;
        TablePosition position;
    };
    std::vector<SavedState> saved_;

    bool create_ = true;
    bool hasAutoInc_ = false;
    bool used_ = false;
    long opened_ = 0;
    bool atEof_ = false;
    bool autoIncDone_ = false;
    std::uint16_t lastError_ = 0;
    bool lazyOpen_ = true;
    int lockRecover_ = 10;
    std::uint8_t openMode_ = kOpenShared;
    std::size_t primaryKey_ = 0;
    bool skipHeldRecords_ = false;
    bool initialized_ = false;
    bool killed_ = false;
    bool inClose_ = false;
    bool savePreviousBuffer_ = false;
    std::string previousBuffer_;
};

}  // namespace zev
