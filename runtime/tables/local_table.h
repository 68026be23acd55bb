#pragma once
// The local table driver for one declared table of one thread (see local_tables.h).
//
// The driver reads and writes through its own connection to the table's file, or, while the
// table is enlisted in the thread's transaction, through the transaction's connection where the
// file is attached (see thread_transaction.h). Reads are keyset queries reset as soon as their
// rows are copied out, so the driver never holds a lock between calls (except under lock()).
// The sharing of its open mode is kept by its table gate (see table_gate.h): each of its writes
// passes the gate unless the open denies others' writes, lock() holds it or the thread's
// transaction does.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/record.h"
#include "runtime/tables/record_codec.h"
#include "runtime/tables/sqlite_connection.h"
#include "runtime/tables/table_driver.h"
#include "runtime/tables/table_gate.h"
#include "runtime/tables/table_position.h"
#include "runtime/tables/table_schema.h"

namespace zev::sqlite {

// A record as a query returned it.
struct StoredRow {
    std::int64_t rowid = 0;
    std::int64_t changes = 0;
    std::vector<SqlValue> values;  // fields then memos
};

class LocalTable final : public TableDriver {
public:
    LocalTable(const TableDefinition& definition, RecordRef buffer, std::filesystem::path folder);
    ~LocalTable() override;
    LocalTable(const LocalTable&) = delete;
    LocalTable& operator=(const LocalTable&) = delete;

    const TableDefinition& definition() const override { return schema_.definition(); }

    int create() override;
    int open(std::uint8_t mode) override;
    int close() override;
    int rebuildKeys() override;
    bool isOpen() const override { return own_.isOpen(); }

    int setToStart(int key) override;
    int setToKeyValue(int key) override;
    int setToPosition(int key, const TablePosition& position) override;
    int next() override;
    int previous() override;
    int fetch(int key) override;
    int reget(const TablePosition& position) override;
    TablePosition position(int key) const override;
    void watch() override;

    int add() override;
    int put() override;
    int deleteCurrent() override;
    int empty() override;
    long long records() override;
    int lock() override;
    int unlock() override;

    TableState saveState() const override;
    int restoreState(const TableState& state) override;
    int send(std::string_view command) override;
    int setFilter(const std::string& where, const std::vector<Value>& parameters) override;

    int startTransaction(std::span<TableDriver* const> tables, int timeoutSeconds) override;
    int commit() override;
    int rollback() override;

    // For the thread's transaction: the open file, and where reads and writes go meanwhile.
    const std::filesystem::path& filePath() const { return path_; }
    void enlist(Connection& connection, std::string schema);
    void leaveTransaction();
    // The transaction's writes of this table pass its gate from its start to its end.
    int enterWrites(std::chrono::milliseconds wait) { return gate_.enterWrite(wait); }
    void leaveWrites() { gate_.leaveWrite(); }

private:
    enum class Query : std::uint8_t {
        Keyset,
        Equality,
        ByRowid,
        Insert,
        Update,
        CheckedUpdate,
        Delete,
        CheckedDelete,
        Count,
        DeleteAll,
    };

    std::filesystem::path resolvedPath() const;
    int locate();
    int connect(Connection& connection, int flags);
    int addChangeTrigger();
    int enterGate(TableGate*& entered);
    int rebuildKeysOn(Connection& connection);
    bool validKey(int key) const;
    int notOpen() const;

    Connection& routeConnection() const { return *route_; }
    sqlite3_stmt* statement(Query query, int key = 0, int variant = 0, int limit = 0);
    std::string sqlFor(Query query, int key, int variant, int limit) const;
    std::vector<OrderTerm> orderOf(int key) const;
    std::vector<SqlValue> keyValuesOf(int key, const std::vector<SqlValue>& stored) const;
    std::vector<SqlValue> keyValuesFromBuffer(int key) const;

    int read(ScanDirection direction);
    bool takeFromPage(ScanDirection direction);
    bool pageStillValid(ScanDirection direction) const;
    int queryPage(ScanDirection direction);
    int bindPlace(sqlite3_stmt* statement) const;
    int readOne(sqlite3_stmt* statement, StoredRow& row);
    int readByRowid(std::int64_t rowid, StoredRow& row);
    void becomeCurrent(StoredRow row);
    void forgetPage() { page_.clear(); }
    std::int64_t fileChangeCounter() const;
    struct WriteResult {
        int code;
        bool returnedRow;
        std::int64_t returned;
    };
    WriteResult write(sqlite3_stmt* statement);
    int writable() const;
    void keepWrittenKeys();
    void releaseAll();

    TableSchema schema_;
    RecordRef buffer_;
    std::filesystem::path folder_;
    std::filesystem::path path_;
    Connection own_;
    TableGate gate_;
    RecordBinder binder_;
    Connection* route_ = &own_;
    std::string routeSchema_ = "main";
    bool enlisted_ = false;
    bool writable_ = false;
    bool locked_ = false;
    bool quickScan_ = false;
    std::chrono::milliseconds busyWait_ = kDefaultBusyWait;
    std::unordered_map<std::uint64_t, sqlite3_stmt*> statements_;
    std::string filter_;  // the sequences' condition, empty for none
    std::vector<SqlValue> filterValues_;

    SequencePlace place_;
    CurrentRecord current_;
    bool watching_ = false;

    // Rows read ahead under QUICKSCAN, valid while the database is as it was when read.
    std::deque<StoredRow> page_;
    ScanDirection pageDirection_ = ScanDirection::Forward;
    std::int64_t pageVersion_ = 0;
    std::int64_t pageChanges_ = 0;
};

}  // namespace zev::sqlite
