#pragma once
// Tables the local driver's tests share: declarations, a buffer with its driver, and helpers to
// run part of a test in another process.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/record.h"
#include "runtime/tables/case_folding_collation.h"
#include "runtime/tables/local_tables.h"
#include "runtime/tables/table_definition.h"

namespace zev::testing {

#define ZEV_CLIENT_FIELDS(F) \
    F(RUT, Text, 12)         \
    F(NOMBRE, Text, 30)      \
    F(FECHA, Date, 4)        \
    F(MONTO, Real, 8)        \
    F(NUMERO, Long, 4)       \
    F(CIUDAD, Text, 20)      \
    F(SALDO, Real, 8)
#define ZEV_CLIENT_MEMOS(M) M(NOTAS, 200)
ZEV_DECLARE_RECORD(ClientRecord, "CLI", ZEV_CLIENT_FIELDS, ZEV_CLIENT_MEMOS)

// Keys of every shape: unique ascending text, mixed directions with duplicates, all
// descending, and an auto-numbered one.
enum ClientKey { kByRut = 0, kByNameDate = 1, kByDateAmount = 2, kByNumber = 3 };

inline const TableDefinition& clients() {
    static const TableDefinition definition(
        "Clientes", "clientes.tps", ClientRecord::layout(),
        {
            {"CLI:CLAVERUT", {"CLI:RUT"}, true, true, "Por Rut"},
            {"CLI:CLAVENOMBRE", {"CLI:NOMBRE", "-CLI:FECHA"}, false, false, "Por Nombre"},
            {"CLI:CLAVEFECHA", {"-CLI:FECHA", "-CLI:MONTO"}, false, false, "Por Fecha"},
            {"CLI:CLAVENUMERO", {"CLI:NUMERO"}, true, false, "Por Número", 1},
        });
    return definition;
}

// Two more tables of the same record, for transactions over several files.
inline const TableDefinition& accounts() {
    static const TableDefinition definition("Cuentas", "cuentas.tps", ClientRecord::layout(),
                                            {{"CLI:CLAVERUT", {"CLI:RUT"}, true, true, ""}});
    return definition;
}
inline const TableDefinition& banks() {
    static const TableDefinition definition("Bancos", "bancos.tps", ClientRecord::layout(),
                                            {{"CLI:CLAVERUT", {"CLI:RUT"}, true, true, ""}});
    return definition;
}

// A declaration reading a subset of the clients' columns, under another prefix.
#define ZEV_SHORT_CLIENT_FIELDS(F) \
    F(RUT, Text, 12)               \
    F(NUMERO, Long, 4)
ZEV_DECLARE_RECORD(ShortClientRecord, "ANT", ZEV_SHORT_CLIENT_FIELDS, ZEV_NO_MEMOS)

inline const TableDefinition& shortClients() {
    static const TableDefinition definition("ClientesCortos", "clientes.tps",
                                            ShortClientRecord::layout(),
                                            {{"ANT:CLAVERUT", {"ANT:RUT"}, true, true, "Por Rut"}});
    return definition;
}

// A declaration naming a column the clients' file does not have.
#define ZEV_PHONE_CLIENT_FIELDS(F) \
    F(RUT, Text, 12)               \
    F(TELEFONO, Text, 15)
ZEV_DECLARE_RECORD(PhoneClientRecord, "TEL", ZEV_PHONE_CLIENT_FIELDS, ZEV_NO_MEMOS)

inline const TableDefinition& phoneClients() {
    static const TableDefinition definition("ClientesTelefono", "clientes.tps",
                                            PhoneClientRecord::layout(),
                                            {{"TEL:CLAVERUT", {"TEL:RUT"}, true, true, ""}});
    return definition;
}

struct Client {
    std::string rut;
    std::string name;
    int date;
    double amount;
    int number;
};

// A record buffer and the driver that reads and writes it; stays where it was made.
template <class Record = ClientRecord>
struct TableUnderTest {
    RecordBuffer<Record> record;
    std::unique_ptr<TableDriver> driver;

    TableUnderTest(const std::filesystem::path& folder, const TableDefinition& definition)
        : driver(makeLocalTable(definition, record.ref(), folder)) {}
    TableUnderTest(const TableUnderTest&) = delete;
    TableUnderTest& operator=(const TableUnderTest&) = delete;

    TableDriver* operator->() { return driver.get(); }
};

struct ClientTable : TableUnderTest<ClientRecord> {
    explicit ClientTable(const std::filesystem::path& folder,
                         const TableDefinition& definition = clients())
        : TableUnderTest(folder, definition) {}

    int add(const Client& client) {
        record.clear();
        record->RUT = client.rut;
        record->NOMBRE = client.name;
        record->FECHA = client.date;
        record->MONTO = client.amount;
        record->NUMERO = client.number;
        return driver->add();
    }
    // The RUTs read by calling `step` until it fails.
    std::vector<std::string> readAll(const std::function<int()>& step) {
        std::vector<std::string> ruts;
        while (step() == 0) {
            ruts.push_back(record->RUT.str());
        }
        return ruts;
    }
    std::vector<std::string> forward() {
        return readAll([this] { return driver->next(); });
    }
    std::vector<std::string> backward() {
        return readAll([this] { return driver->previous(); });
    }
};

// Runs `work` in a forked child and returns its exit status (the child never returns into the
// test). Open no connection to the files the child uses before forking: SQLite's locks are kept
// per process, and a child must not share its parent's connections.
inline int inChildProcess(const std::function<int()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(work());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The file system's refusals do not apply to root: run `work` as "nobody" in a child when the
// tests run as root (as CI does), else in this process.
inline int asUnprivileged(const std::function<int()>& work) {
    if (geteuid() != 0) {
        return work();
    }
    return inChildProcess([&work] {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            return 200;
        }
        return work();
    });
}

// A pipe for a parent and its child to say "ready" and "go on" to each other.
class Signal {
public:
    Signal() {
        if (pipe(fds_) != 0) {
            fds_[0] = fds_[1] = -1;
        }
    }
    ~Signal() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void raise() const {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(fds_[1], &byte, 1);
    }
    bool wait() const {
        char byte = 0;
        return ::read(fds_[0], &byte, 1) == 1;
    }

private:
    int fds_[2];
};

// Runs SQL on a table file with SQLite directly, as another program that knows the tables'
// collation would; returns the text of the first column of the last row (or SQLite's error).
inline std::string runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string last;
    int result = sqlite3_open(file.c_str(), &db);
    if (result == SQLITE_OK) {
        result = sqlite::registerCaseFoldingCollation(db);
    }
    if (result == SQLITE_OK) {
        auto keep = [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "NULL";
            return 0;
        };
        result = sqlite3_exec(db, sql.c_str(), keep, &last, nullptr);
    }
    if (result != SQLITE_OK) {
        last = std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return last;
}

}  // namespace zev::testing
