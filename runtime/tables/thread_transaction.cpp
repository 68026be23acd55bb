/*
 * Holds one transaction per thread over open local tables. Starting it checks the tables (1 to 10,
 * all local and open), opens a connection on a scratch file beside the first table, attaches each
 * distinct table file under schema names z1, z2 and so on, passes each table's write gate, and
 * then runs BEGIN IMMEDIATE and enlists the tables on that connection. Commit and rollback run
 * their statement and then reset the thread_local `current`, whose destructor closes the
 * connection, hands each table back, leaves the gates and removes the scratch file. A failed
 * commit is followed by a rollback that keeps the commit's error. A table that closes during the
 * transaction leaves the member list, but its gate stays until the transaction ends.
 */
#include "runtime/tables/thread_transaction.h"

#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/runtime_error.h"
#include "runtime/tables/local_table.h"
#include "runtime/tables/sqlite_codes.h"

namespace zev::sqlite {
namespace {

// One enlisted table and the schema name its file is attached under; tables that share a file
// share the name.
struct Member {
    LocalTable* table;
    std::string schema;
    // Set only once enterWrites succeeds, so the destructor leaves just the gates that were
    // entered.
    bool gated = false;  // its gate entered for the transaction
};

// The connection with the enlisted files attached. Ending it (by destruction, also at the
// thread's end) rolls back what was not committed, gives every table its own connection back
// and removes the scratch file.
class Transaction {
public:
    // The gates go last (kept_ with the members), once what was not committed is undone.
    ~Transaction() {
        // The connection closes first, so SQLite undoes any uncommitted work before tables get
        // their connections back and the gates open.
        connection_.close();
        for (const Member& member : members_) {
            member.table->leaveTransaction();
            if (member.gated) {
                member.table->leaveWrites();
            }
        }
        std::error_code ignored;
        // The scratch file may never have been created, so a failed remove is ignored.
        std::filesystem::remove(scratch_, ignored);
    }

    int open(const std::filesystem::path& folder, int timeoutSeconds) {
        timeout_ = std::chrono::seconds(timeoutSeconds);
        // The scratch database sits in the first table's folder, as its main database.
        scratch_ = folder / scratchName();
        const int code = connection_.open(scratch_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The busy wait gives the attaches, the BEGIN and the COMMIT the same timeout as the
        // gates.
        connection_.setBusyWait(timeout_);
        return code;
    }

    // Attaches each table's file once (two drivers of one file share it).
    int attach(const std::vector<LocalTable*>& tables) {
        // Keyed by path, so two drivers of the same file attach it only once.
        std::map<std::filesystem::path, std::string> schemas;
        for (LocalTable* table : tables) {
            auto [entry, added] = schemas.try_emplace(table->filePath(), "");
            if (added) {
                // The name is taken from the map's size after insertion, so the first file is "z1"
                // and the second "z2"; a repeated path keeps the name it already has.
                entry->second = "z" + std::to_string(schemas.size());
                if (const int code = attachFile(entry->first, entry->second); code != kErrorNone) {
                    return code;
                }
            }
            // Every table gets a member, even one whose file was already attached.
            members_.push_back({table, entry->second});
        }
        return kErrorNone;
    }

    int begin() {
        for (Member& member : members_) {
            // The gates are entered in member order; on a failure the caller destroys the
            // transaction, and the destructor leaves the gates already marked.
            if (const int code = member.table->enterWrites(timeout_); code != kErrorNone) {
                return code;
            }
            member.gated = true;
        }
        // IMMEDIATE takes the write locks on all attached files at once, instead of at the first
        // write.
        const int code = connection_.execute("BEGIN IMMEDIATE");
        if (code == kErrorNone) {
            for (const Member& member : members_) {
                // Tables are enlisted only after BEGIN succeeds, so a failed start never routes a
                // table through this connection.
                member.table->enlist(connection_, member.schema);
            }
        }
        return code;
    }

    int finish(const char* statement) { return connection_.execute(statement); }

    void forget(const LocalTable& table, TableGate gate) {
        // Removes every member for that table, so the destructor no longer gives it back.
        std::erase_if(members_, [&table](const Member& member) { return member.table == &table; });
        // The gate is kept in `kept_`, the first declared member, so it is destroyed last, after
        // the destructor body has closed the connection.
        kept_.push_back(std::move(gate));
    }

private:
    static std::string scratchName() {
        // The counter numbers each thread the first time it asks in this process; for example,
        // process 4242's third thread uses "~zev-4242-3.tx".
        static std::atomic<unsigned> threads{0};
        thread_local const unsigned thread = ++threads;
        return "~zev-" + std::to_string(getpid()) + "-" + std::to_string(thread) + ".tx";
    }

    int attachFile(const std::filesystem::path& file, const std::string& schema) {
        sqlite3_stmt* attach =
            connection_.statement("ATTACH DATABASE ?1 AS " + sqlIdentifier(schema));
        if (attach == nullptr) {
            return lastRuntimeError().code;
        }
        ResetOnExit reset(attach);
        // SQLITE_TRANSIENT makes SQLite copy the path before `file` goes out of scope.
        sqlite3_bind_text(attach, 1, file.c_str(), -1, SQLITE_TRANSIENT);
        if (const int result = sqlite3_step(attach); result != SQLITE_DONE) {
            return fail(connection_.handle(), result);
        }
        // Full sync on every attached file, so the commit is durable on each one.
        return connection_.execute("PRAGMA " + sqlIdentifier(schema) + ".synchronous=FULL");
    }

    std::vector<TableGate> kept_;
    Connection connection_;
    std::chrono::milliseconds timeout_{0};
    std::filesystem::path scratch_;
    std::vector<Member> members_;
};

// The thread's transaction, or null. Being thread_local, it is destroyed with the thread, which
// rolls back whatever the thread left uncommitted.
thread_local std::unique_ptr<Transaction> current;

// Ends the transaction keeping the error its last statement left.
int end(int code) {
    // Resetting runs the destructor, whose work could overwrite the last error; keepingError
    // leaves `code` as the thread's last error.
    return keepingError(code, [] { current.reset(); });
}

// The tables as local tables, or the code that refuses them.
int localTables(std::span<TableDriver* const> tables, std::vector<LocalTable*>& locals) {
    for (TableDriver* table : tables) {
        // Only local tables can join; any other driver gives "not supported".
        auto* local = dynamic_cast<LocalTable*>(table);
        if (local == nullptr) {
            return fail(kErrorNotSupported);
        }
        if (!local->isOpen()) {
            return failDriver("una tabla de la transacción no está abierta");
        }
        locals.push_back(local);
    }
    // An empty list is refused, as is a list of more than kMaxEnlistedFiles tables, the most files
    // one connection attaches.
    if (locals.empty() || locals.size() > kMaxEnlistedFiles) {
        return failDriver("una transacción abarca de 1 a 10 tablas");
    }
    return kErrorNone;
}

}  // namespace

int startThreadTransaction(std::span<TableDriver* const> tables, int timeoutSeconds) {
    // A second start is refused and leaves the running transaction untouched.
    if (current != nullptr) {
        return failDriver("ya hay una transacción en curso");
    }
    std::vector<LocalTable*> locals;
    if (const int code = localTables(tables, locals); code != kErrorNone) {
        return code;
    }
    current = std::make_unique<Transaction>();
    int code = current->open(locals.front()->filePath().parent_path(), timeoutSeconds);
    if (code == kErrorNone) {
        code = current->attach(locals);
    }
    if (code == kErrorNone) {
        code = current->begin();
    }
    // On any failure the partly built transaction is destroyed, which leaves the gates entered so
    // far and removes the scratch file.
    return code == kErrorNone ? succeed() : end(code);
}

int commitThreadTransaction() {
    // With no transaction running, commit and rollback both succeed and do nothing.
    if (current == nullptr) {
        return succeed();
    }
    const int code = current->finish("COMMIT");
    if (code != kErrorNone) {
        // The rollback runs under keepingError, so the COMMIT's code stays the one reported.
        keepingError(code, [] { current->finish("ROLLBACK"); });
    }
    return end(code);
}

int rollbackThreadTransaction() {
    if (current == nullptr) {
        return succeed();
    }
    return end(current->finish("ROLLBACK"));
}

void leaveThreadTransaction(const LocalTable& table, TableGate gate) {
    // A table that closes with no transaction running has nothing to leave.
    if (current != nullptr) {
        current->forget(table, std::move(gate));
    }
}

}  // namespace zev::sqlite
