#pragma once
// The remote table driver for one declared table of one thread (see remote_tables.h).
//
// The driver reads and writes through the thread's connection for its owner string. Reads are
// keyset queries whose rows are copied out at once, so no read keeps anything open on the
// server between calls; writes run on their own (the server commits each) unless the thread's
// transaction or a table lock is open on the connection.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/core/record.h"
#include "runtime/remote/pg_connection.h"
#include "runtime/remote/remote_position.h"
#include "runtime/remote/remote_schema.h"
#include "runtime/remote/remote_tables.h"
#include "runtime/tables/table_driver.h"

namespace zev::remote {

// A record as a query returned it.
struct StoredRow {
    std::int64_t identity = 0;
    std::int64_t changes = 0;
    Params values;  // fields then memos
};

class RemoteTable final : public TableDriver {
public:
    RemoteTable(const TableDefinition& definition, RecordRef buffer, std::string ownerString,
                const RemoteSettings& settings);
    ~RemoteTable() override;
    RemoteTable(const RemoteTable&) = delete;
    RemoteTable& operator=(const RemoteTable&) = delete;

    const TableDefinition& definition() const override { return schema_.definition(); }

    int create() override;
    int open(std::uint8_t mode) override;
    int close() override;
    int rebuildKeys() override;
    bool isOpen() const override { return open_; }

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

    // What the server says about this table's connection; nullopt when not open or on failure.
    std::optional<RemoteConnectionInfo> connectionInfo();

private:
    enum class Query : std::uint8_t { Keyset, Equality };

    // The thread's connection for the owner string, made on first use (not yet connected).
    std::shared_ptr<Connection> threadConnectionOf() const;
    int connectedConnection();
    int describedTable(bool& missing);
    bool validKey(int key) const;
    int notOpen() const;
    int writable() const;

    const std::string& readSql(Query query, int key, int variant, int limit);
    Params keyValuesOf(int key, const Params& stored) const;
    Params keyValuesFromBuffer(int key) const;
    Params placeParams() const;

    int read(ScanDirection direction);
    bool takeFromPage(ScanDirection direction);
    int queryPage(ScanDirection direction);
    int readRows(const std::string& sql, const Params& params, std::deque<StoredRow>& rows);
    int readByIdentity(std::int64_t identity, StoredRow& row);
    void becomeCurrent(StoredRow row);
    void forgetPage() { page_.clear(); }
    int write(const std::string& sql, const Params& params, Result& result);

    RemoteSchema schema_;
    RecordRef buffer_;
    std::string ownerString_;
    RemoteSettings settings_;
    std::shared_ptr<Connection> connection_;
    bool open_ = false;
    bool writable_ = false;
    bool locked_ = false;
    bool quickScan_ = false;
    int lockWaitSeconds_;
    std::unordered_map<std::uint64_t, std::string> readSql_;

    SequencePlace place_;
    CurrentRecord current_;
    bool watching_ = false;

    // Rows read ahead under QUICKSCAN, served while this connection has written nothing since.
    std::deque<StoredRow> page_;
    ScanDirection pageDirection_ = ScanDirection::Forward;
    std::uint64_t pageWrites_ = 0;
};

}  // namespace zev::remote
