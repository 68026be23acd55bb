/*
 * Keeps one PostgreSQL session per thread and owner string, and runs the table drivers' statements
 * on it under the runtime's error codes. Statements are prepared once per session under generated
 * names and run with text parameters. Writes inside a transaction go through a savepoint. state_
 * and locks_ track an open thread transaction or table-lock transaction. ensureConnected precedes
 * each statement, and a session found dead forgets that state; a lost thread transaction refuses
 * writes until the caller commits or rolls back. threadConnection hands out one shared Connection
 * per thread and settings.
 */
#include "runtime/remote/pg_connection.h"

#include <poll.h>

#include <atomic>
#include <utility>

#include "runtime/core/runtime_error.h"
#include "runtime/remote/pg_codes.h"
#include "runtime/remote/ssl_mode.h"

namespace zev::remote {
namespace {

// A process-wide tally of server round trips, read by remoteRoundTrips. Relaxed order suffices
// because nothing else is synchronised through it.
std::atomic<std::uint64_t> roundTrips{0};

constexpr std::string_view kLostCode = "08006";
constexpr std::string_view kConnectCode = "08001";

const std::string kSavepoint = "SAVEPOINT zev_escritura";
const std::string kReleaseSavepoint = "RELEASE SAVEPOINT zev_escritura";
// Undoes a failed write and drops the savepoint in one simple query, leaving the surrounding
// transaction usable.
const std::string kUndoSavepoint =
    "ROLLBACK TO SAVEPOINT zev_escritura; RELEASE SAVEPOINT zev_escritura";
const std::string kBegin = "BEGIN";
const std::string kCommit = "COMMIT";
const std::string kRollback = "ROLLBACK";
// The third argument of set_config makes the wait session-wide (false) or local to the current
// transaction (true).
const std::string kSetLockWait = "SELECT set_config('lock_timeout', $1, false)";
const std::string kSetLocalLockWait = "SELECT set_config('lock_timeout', $1, true)";

// Widened before multiplying so large second counts do not overflow int. For example 5 gives
// "5000", the unit lock_timeout reads by default.
std::string milliseconds(int seconds) {
    return std::to_string(static_cast<long long>(seconds) * 1000);
}

// libpq reports a null result as PGRES_FATAL_ERROR, so a missing result counts as a failure.
bool succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// libpq's text values for a statement's parameters.
std::vector<const char*> valuesOf(const Params& params) {
    // An empty Param becomes a null pointer, which libpq sends as SQL NULL. The pointers borrow
    // the params' strings, so params must outlive the call that uses them.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const Param& param : params) {
        values.push_back(param ? param->c_str() : nullptr);
    }
    return values;
}

// The server's notices (and the last words of a session it ends) are not the user's business
// and must not reach standard error.
void ignoreNotice(void*, const char*) {}

}  // namespace

void countRoundTrip() {
    roundTrips.fetch_add(1, std::memory_order_relaxed);
}

std::string sqlIdentifier(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c == '"' ? "\"\"" : std::string(1, c);
    }
    return out + "\"";
}

std::string sqlLiteral(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? "''" : std::string(1, c);
    }
    return out + "'";
}

Connection::Connection(OwnerString owner, const RemoteSettings& settings, int lockWaitSeconds)
    : owner_(std::move(owner)), settings_(settings), lockWaitSeconds_(lockWaitSeconds) {}

// ---- connecting --------------------------------------------------------------------------------

// A server that ended the session while it was idle (a restart, an administrator) has left an
// end of file and perhaps its last words on the socket: reading them without waiting tells a
// dead connection from a live one before anything is sent, so nothing is sent twice.
int Connection::ensureConnected() {
    if (handle_ != nullptr && PQstatus(handle_.get()) == CONNECTION_OK && !endedByServer()) {
        return kErrorNone;
    }
    // Reconnecting here would let later statements run outside the transaction or locks the caller
    // believes held, so the loss is reported. failLost resets the state, so the next call
    // reconnects.
    if (state_ != State::None) {
        return failLost();  // the transaction went with the session: it cannot go on
    }
    return connect();
}

int Connection::connect() {
    // Statement names prepared on the old session do not exist on a new one, so the cache and
    // transaction state are dropped before reconnecting.
    forgetSession();
    handle_.reset();
    const std::string sslMode = sslModeFor(owner_.host, settings_.caFile);
    const std::string connectTimeout = std::to_string(settings_.connectTimeoutSeconds);
    const std::string idle = std::to_string(settings_.keepalivesIdleSeconds);
    const std::string interval = std::to_string(settings_.keepalivesIntervalSeconds);
    const std::string count = std::to_string(settings_.keepalivesCount);
    const std::string userTimeout = std::to_string(settings_.userTimeoutMilliseconds);
    // Lock waits of writes outside a transaction start as the first table asks.
    const std::string options = "-c lock_timeout=" + milliseconds(lockWaitSeconds_);
    std::vector<std::pair<const char*, const char*>> parameters = {
        {"dbname", owner_.database.c_str()},
        {"user", owner_.user.c_str()},
        {"password", owner_.password.c_str()},
        {"connect_timeout", connectTimeout.c_str()},
        {"keepalives", "1"},
        {"keepalives_idle", idle.c_str()},
        {"keepalives_interval", interval.c_str()},
        {"keepalives_count", count.c_str()},
        {"tcp_user_timeout", userTimeout.c_str()},
        {"sslmode", sslMode.c_str()},
        {"gssencmode", "disable"},
        {"client_encoding", "UTF8"},
        {"application_name", "zev"},
        {"options", options.c_str()},
    };
    // An empty host or port is left out so libpq uses its defaults.
    if (!owner_.host.empty()) {
        parameters.emplace_back("host", owner_.host.c_str());
    }
    if (!owner_.port.empty()) {
        parameters.emplace_back("port", owner_.port.c_str());
    }
    if (!settings_.caFile.empty()) {
        parameters.emplace_back("sslrootcert", settings_.caFile.c_str());
    }
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : parameters) {
        keywords.push_back(keyword);
        values.push_back(value);
    }
    // PQconnectdbParams reads both arrays up to a null keyword, and expand_dbname 0 keeps dbname
    // from being parsed as a connection string.
    keywords.push_back(nullptr);
    values.push_back(nullptr);

    countRoundTrip();
    ConnectionHandle connection(PQconnectdbParams(keywords.data(), values.data(), 0));
    if (connection == nullptr) {
        return failDriver(kConnectCode, "No hay memoria para conectar con " + owner_.describe());
    }
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        return failDriver(kConnectCode,
                          "No se pudo conectar con " + owner_.describe() + ": " +
                              scrubbed(PQerrorMessage(connection.get()), owner_.password));
    }
    handle_ = std::move(connection);
    PQsetNoticeProcessor(handle_.get(), ignoreNotice, nullptr);
    // The session now has lockWaitSeconds_ from the startup options, so setLockWait can skip an
    // identical set_config.
    sessionLockWait_ = lockWaitSeconds_;
    return succeed();
}

bool Connection::endedByServer() {
    // Its last words and the end of file may come in separate reads.
    for (int read = 0; read < 4; ++read) {
        // A zero timeout makes poll a non-blocking check, and nothing to read means the session
        // looks alive.
        pollfd socket{PQsocket(handle_.get()), POLLIN, 0};
        if (::poll(&socket, 1, 0) <= 0) {
            return false;
        }
        // A failed read, or a bad status after reading, means the server has closed the session.
        // If data keeps arriving for four reads, the session counts as alive.
        if (PQconsumeInput(handle_.get()) != 1 || lost()) {
            return true;
        }
    }
    return false;
}

bool Connection::lost() const {
    return handle_ == nullptr || PQstatus(handle_.get()) != CONNECTION_OK;
}

// Only an open thread transaction sets transactionLost_. A lock-only transaction is simply dropped
// with its count, as its locks ended with the server session.
void Connection::forgetSession() {
    statements_.clear();
    sessionLockWait_ = -1;
    if (state_ != State::None) {
        transactionLost_ = state_ == State::Thread;
        state_ = State::None;
        locks_ = 0;
    }
}

int Connection::failLost() {
    // The reason is read from the old handle, which stays in place until connect replaces it; a
    // later ensureConnected sees its bad status and reconnects.
    const std::string reason =
        handle_ != nullptr ? scrubbed(PQerrorMessage(handle_.get()), owner_.password) : "";
    forgetSession();
    return failDriver(kLostCode, "Se perdió la conexión con " + owner_.describe() +
                                     (reason.empty() ? "" : ": " + reason));
}

// ---- statements --------------------------------------------------------------------------------

const std::string* Connection::prepared(const std::string& sql) {
    // Statements are cached by their SQL text, so the third distinct one on a session is prepared
    // as zev3. A failed prepare records the error and is not cached, so the next use tries again.
    if (const auto found = statements_.find(sql); found != statements_.end()) {
        return &found->second;
    }
    const std::string name = "zev" + std::to_string(statements_.size() + 1);
    countRoundTrip();
    const Result result(PQprepare(handle_.get(), name.c_str(), sql.c_str(), 0, nullptr));
    if (!succeeded(result.get())) {
        fail(result.get(), handle_.get());
        return nullptr;
    }
    return &statements_.emplace(sql, name).first->second;
}

int Connection::execute(const std::string& sql, const Params& params, Result& out) {
    const std::string* name = prepared(sql);
    if (name == nullptr) {
        return lastRuntimeError().code;
    }
    const std::vector<const char*> values = valuesOf(params);
    countRoundTrip();
    out.reset(PQexecPrepared(handle_.get(), name->c_str(), static_cast<int>(values.size()),
                             values.data(), nullptr, nullptr, 0));
    return succeeded(out.get()) ? succeed() : fail(out.get(), handle_.get());
}

int Connection::run(const std::string& sql, const Params& params, Result& out, OnLoss onLoss) {
    if (const int connected = ensureConnected(); connected != kErrorNone) {
        return connected;
    }
    const int code = execute(sql, params, out);
    // A failure on a live session is returned as it is; only a lost session leads on to the retry
    // logic.
    if (code == kErrorNone || !lost()) {
        return code;
    }
    const bool hadTransaction = state_ != State::None;
    failLost();
    // The statement is sent again at most once. This happens only when the caller allows it, no
    // transaction was open and the reconnect succeeded; hadTransaction was read before failLost
    // reset state_.
    if (onLoss == OnLoss::Report || hadTransaction || connect() != kErrorNone) {
        return lastRuntimeError().code;
    }
    return execute(sql, params, out);
}

int Connection::write(const std::string& sql, const Params& params, Result& out) {
    if (transactionLost_) {
        // Writes after a lost transaction would each be kept on their own: refused until the
        // caller ends the transaction it believes open.
        return failDriver(kLostCode, "La transacción se perdió con la conexión con " +
                                         owner_.describe() + "; no se guardó nada");
    }
    if (const int connected = ensureConnected(); connected != kErrorNone) {
        return connected;
    }
    ++writes_;
    const int code =
        state_ == State::None ? execute(sql, params, out) : runUnderSavepoint(sql, params, out);
    // Unlike run, write never re-sends a statement after a loss.
    return code != kErrorNone && lost() ? failLost() : code;
}

// SAVEPOINT, the write and RELEASE in one pipeline: one round trip. When the write fails the
// server skips the release; going back to the savepoint undoes the write alone.
int Connection::runUnderSavepoint(const std::string& sql, const Params& params, Result& out) {
    const Params none;
    const int code =
        pipeline({{&kSavepoint, &none}, {&sql, &params}, {&kReleaseSavepoint, &none}}, 1, out);
    if (code == kErrorNone || lost()) {
        return code;
    }
    // The undo's own result is discarded, and keepingError restores the write's failure as the
    // last error.
    return keepingError(code, [this] {
        countRoundTrip();
        const Result undone(PQexec(handle_.get(), kUndoSavepoint.c_str()));
    });
}

int Connection::pipeline(const std::vector<Step>& steps, std::size_t wanted, Result& out) {
    std::vector<const std::string*> names;
    for (const Step& step : steps) {
        // All statements are prepared before entering pipeline mode, and each new prepare may cost
        // a round trip of its own.
        names.push_back(prepared(*step.sql));
        if (names.back() == nullptr) {
            return lastRuntimeError().code;
        }
    }
    PGconn* connection = handle_.get();
    if (PQenterPipelineMode(connection) != 1) {
        return failDriver(scrubbed(PQerrorMessage(connection), owner_.password));
    }
    bool sent = true;
    for (std::size_t i = 0; i < steps.size() && sent; ++i) {
        const std::vector<const char*> values = valuesOf(*steps[i].params);
        sent = PQsendQueryPrepared(connection, names[i]->c_str(), static_cast<int>(values.size()),
                                   values.data(), nullptr, nullptr, 0) == 1;
    }
    sent = sent && PQpipelineSync(connection) == 1;
    // The whole batch up to the sync counts as one round trip.
    countRoundTrip();
    int code = sent ? kErrorNone
                    : failDriver(kLostCode, scrubbed(PQerrorMessage(connection), owner_.password));
    // Each statement's results end with a null; the sync point ends the pipeline.
    std::size_t statement = 0;
    // statement counts the nulls seen so far, so it is the index of the step whose results are
    // being read. With BEGIN, set_config and LOCK and wanted 2, out gets the LOCK result.
    while (sent) {
        Result result(PQgetResult(connection));
        if (result == nullptr) {
            // More nulls than steps, or a lost session, ends the loop even if the sync result has
            // not been seen.
            if (++statement > steps.size() || lost()) {
                break;
            }
            continue;
        }
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_PIPELINE_SYNC) {
            break;
        }
        // Only the first failure is recorded. The server reports later steps as aborted, which
        // count here as neither a failure nor a success.
        if (status == PGRES_FATAL_ERROR && code == kErrorNone) {
            code = fail(result.get(), connection);
        } else if (succeeded(result.get()) && statement == wanted) {
            out = std::move(result);
        }
    }
    PQexitPipelineMode(connection);
    return code == kErrorNone ? succeed() : code;
}

int Connection::runScript(const std::string& sql, OnLoss onLoss) {
    if (const int connected = ensureConnected(); connected != kErrorNone) {
        return connected;
    }
    if (state_ != State::None) {
        return failDriver("no se cambian tablas dentro de una transacción");
    }
    // The changes and their transaction travel as one simple query, so they are kept together or
    // not at all.
    const std::string script = "BEGIN; " + sql + "; COMMIT";
    for (int attempt = 0;; ++attempt) {
        countRoundTrip();
        const Result result(PQexec(handle_.get(), script.c_str()));
        if (succeeded(result.get())) {
            return succeed();
        }
        const int code = fail(result.get(), handle_.get());
        // An error after BEGIN leaves the session in an aborted transaction, and ROLLBACK ends it
        // so later statements can run.
        if (!lost()) {
            countRoundTrip();
            const Result undone(PQexec(handle_.get(), kRollback.c_str()));
            return code;
        }
        failLost();
        // After a loss the script is tried once more at most, and only when the caller allows it
        // and the reconnect succeeds.
        if (onLoss == OnLoss::Report || attempt > 0 || connect() != kErrorNone) {
            return lastRuntimeError().code;
        }
    }
}

int Connection::setLockWait(int seconds) {
    lockWaitSeconds_ = seconds;
    if (state_ != State::None || handle_ == nullptr || seconds == sessionLockWait_) {
        return succeed();  // a transaction keeps its own wait; a new session starts with this
    }
    Result result;
    // This goes through run with retry; after a reconnect, the new session already starts with
    // this wait and set_config repeats it.
    const int code = run(kSetLockWait, {milliseconds(seconds)}, result, OnLoss::Retry);
    if (code == kErrorNone) {
        sessionLockWait_ = seconds;
    }
    return code;
}

// ---- transactions ------------------------------------------------------------------------------

int Connection::beginTransaction(int timeoutSeconds) {
    if (state_ == State::Thread) {
        return failDriver("ya hay una transacción en curso");
    }
    // Beginning again clears a transaction lost earlier, so writes are accepted once more.
    transactionLost_ = false;
    if (const int connected = ensureConnected(); connected != kErrorNone) {
        return connected;
    }
    const Params none;
    const Params wait = {milliseconds(timeoutSeconds)};
    Result result;
    int code = kErrorNone;
    if (state_ == State::Lock) {
        // The transaction that holds the table locks becomes the thread's transaction.
        code = execute(kSetLocalLockWait, wait, result);
    } else {
        code = pipeline({{&kBegin, &none}, {&kSetLocalLockWait, &wait}}, 1, result);
    }
    if (code != kErrorNone) {
        // A failed start is rolled back while keeping its error. In Lock state this also ends the
        // lock transaction and its locks.
        return lost() ? failLost() : keepingError(code, [this] { finishTransaction(kRollback); });
    }
    state_ = State::Thread;
    return succeed();
}

int Connection::finishTransaction(const std::string& sql) {
    // State is reset before the statement runs, so even a failed COMMIT or ROLLBACK leaves no
    // transaction believed open.
    state_ = State::None;
    locks_ = 0;
    Result result;
    const int code = execute(sql, {}, result);
    if (code != kErrorNone) {
        return lost() ? failLost() : code;
    }
    // A transaction the server had already given up ends in ROLLBACK whatever was asked.
    if (sql == kCommit && std::string_view(PQcmdStatus(result.get())) != "COMMIT") {
        return failDriver("40000", "La transacción falló en el servidor y no se guardó nada");
    }
    return succeed();
}

int Connection::commitTransaction() {
    if (state_ != State::Thread) {
        // A lost transaction is reported by one commit only, since exchange clears the flag. In
        // Lock state there is nothing to commit and the locks stay.
        if (std::exchange(transactionLost_, false)) {
            return failDriver(kLostCode, "La transacción se perdió con la conexión con " +
                                             owner_.describe() + "; no se guardó nada");
        }
        return succeed();
    }
    return finishTransaction(kCommit);
}

int Connection::rollbackTransaction() {
    transactionLost_ = false;
    if (state_ != State::Thread) {
        return succeed();
    }
    return finishTransaction(kRollback);
}

int Connection::lockTable(const std::string& table, int waitSeconds) {
    if (const int connected = ensureConnected(); connected != kErrorNone) {
        return connected;
    }
    const std::string lock = "LOCK TABLE " + table + " IN EXCLUSIVE MODE";
    Result result;
    // Inside a transaction the lock runs as a savepointed write. Only lock transactions count
    // their locks, as a thread transaction keeps its locks until it ends.
    if (state_ != State::None) {
        const int code = write(lock, {}, result);
        if (code == kErrorNone && state_ == State::Lock) {
            ++locks_;
        }
        return code;
    }
    const Params none;
    const Params wait = {milliseconds(waitSeconds)};
    // BEGIN, a wait local to this transaction and the lock go in one pipeline, and wanted 2 picks
    // the LOCK result. With 3 seconds the wait is '3000'.
    const int code =
        pipeline({{&kBegin, &none}, {&kSetLocalLockWait, &wait}, {&lock, &none}}, 2, result);
    if (code != kErrorNone) {
        return lost() ? failLost() : keepingError(code, [this] { finishTransaction(kRollback); });
    }
    state_ = State::Lock;
    locks_ = 1;
    return succeed();
}

int Connection::unlockTable() {
    // Nested locks are counted: after two lockTable calls, the first unlock only lowers locks_ to
    // 1 and the second commits, releasing both. Outside Lock state it does nothing.
    if (state_ != State::Lock || --locks_ > 0) {
        return succeed();
    }
    return finishTransaction(kCommit);
}

// ---- the thread's connections ------------------------------------------------------------------

std::shared_ptr<Connection> threadConnection(const std::string& ownerString,
                                             const RemoteSettings& settings, int lockWaitSeconds) {
    // The map is thread_local, so a Connection is never shared between threads, and each thread
    // keeps its sessions until it ends.
    thread_local std::map<std::string, std::shared_ptr<Connection>> connections;
    const auto owner = parseOwnerString(ownerString);
    if (!owner) {
        return nullptr;
    }
    // The key holds the owner string and each connection setting, so different timeouts or CA
    // files get separate sessions. lockWaitSeconds is not in it and only applies when the
    // connection is created.
    const std::string key = ownerString + '\n' + std::to_string(settings.connectTimeoutSeconds) +
                            ',' + std::to_string(settings.keepalivesIdleSeconds) + ',' +
                            std::to_string(settings.keepalivesIntervalSeconds) + ',' +
                            std::to_string(settings.keepalivesCount) + ',' +
                            std::to_string(settings.userTimeoutMilliseconds) + '\n' +
                            settings.caFile;
    auto& connection = connections[key];
    if (connection == nullptr) {
        connection = std::make_shared<Connection>(*owner, settings, lockWaitSeconds);
    }
    return connection;
}

}  // namespace zev::remote

namespace zev {

// Sums the round trips of all threads, as the counter is shared.
std::uint64_t remoteRoundTrips() {
    return remote::roundTrips.load(std::memory_order_relaxed);
}

}  // namespace zev
