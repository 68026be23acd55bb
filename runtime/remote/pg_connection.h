#pragma once
// One thread's connection to the server an owner string names.
//
// Every driver of a thread with the same owner string and settings shares it (see
// threadConnection). It connects on first use and again after the connection is found lost;
// statements go as prepared statements with their values as parameters, prepared once per
// connection. The connection belongs to its thread: nothing here is shared between threads
// except the round-trip count.
//
// Transactions: the thread's transaction (startTransaction over its tables) or a table lock
// (lock() outside a transaction, a transaction that only holds the lock). A write inside either
// runs under a savepoint in the same round trip, so a failed write undoes only itself and the
// transaction goes on, as it does with the local tables.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/remote/pg_handles.h"
#include "runtime/remote/remote_tables.h"

namespace zev::remote {

// A parameter's text, or NULL.
using Param = std::optional<std::string>;
using Params = std::vector<Param>;

// What to do when the connection turns out lost during a statement: a read or a statement that
// can safely run twice is run again once on a new connection; a write is reported (whether the
// server kept it cannot be known) and the next statement connects again.
enum class OnLoss { Retry, Report };

class Connection {
public:
    Connection(OwnerString owner, const RemoteSettings& settings, int lockWaitSeconds);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const OwnerString& owner() const { return owner_; }

    // 0 when connected (connecting or connecting again as needed), else 90 with libpq's text.
    int ensureConnected();

    // Runs one statement with `params` as $1..$n; `out` holds its rows. Runtime code.
    int run(const std::string& sql, const Params& params, Result& out, OnLoss onLoss);
    // Runs a write: under a savepoint while a transaction is open.
    int write(const std::string& sql, const Params& params, Result& out);
    // Runs statements without parameters (schema changes, made of quoted names only) as one
    // script in one transaction.
    int runScript(const std::string& sql, OnLoss onLoss);

    // How long writes outside a transaction wait for another connection's locks.
    int setLockWait(int seconds);

    bool inTransaction() const { return state_ != State::None; }
    int beginTransaction(int timeoutSeconds);
    int commitTransaction();
    int rollbackTransaction();
    // Locks `table` (a quoted name) for writing until unlockTable gives back the last lock, or
    // until the thread's transaction ends.
    int lockTable(const std::string& table, int waitSeconds);
    int unlockTable();

    // Writes run on this connection so far: read-ahead kept from before a write is stale.
    std::uint64_t writes() const { return writes_; }

private:
    enum class State { None, Lock, Thread };
    struct Step {
        const std::string* sql;
        const Params* params;
    };

    int connect();
    bool lost() const;
    // True when the server has closed the idle connection (seen without waiting or sending).
    bool endedByServer();
    // Drops what lived in the server session (prepared statements, transaction, settings).
    void forgetSession();
    int failLost();
    const std::string* prepared(const std::string& sql);
    int execute(const std::string& sql, const Params& params, Result& out);
    int pipeline(const std::vector<Step>& steps, std::size_t wanted, Result& out);
    int runUnderSavepoint(const std::string& sql, const Params& params, Result& out);
    int finishTransaction(const std::string& sql);

    OwnerString owner_;
    RemoteSettings settings_;
    ConnectionHandle handle_;
    std::map<std::string, std::string> statements_;  // SQL -> prepared statement name
    int lockWaitSeconds_;
    int sessionLockWait_ = -1;  // what the session has, -1 unknown
    State state_ = State::None;
    int locks_ = 0;
    bool transactionLost_ = false;
    std::uint64_t writes_ = 0;
};

// The calling thread's connection for an owner string and settings, made (not yet connected)
// on the first ask; nullptr when the owner string is not one. `lockWaitSeconds` is the wait the
// connection starts with.
std::shared_ptr<Connection> threadConnection(const std::string& ownerString,
                                             const RemoteSettings& settings, int lockWaitSeconds);

// Counts one exchange with a server.
void countRoundTrip();

// `name` as an SQL identifier, quoted.
std::string sqlIdentifier(std::string_view name);
// `text` as an SQL string literal (for the schema statements, which take no parameters).
std::string sqlLiteral(std::string_view text);

}  // namespace zev::remote
