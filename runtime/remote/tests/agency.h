#pragma once
// What the remote driver's tests share: the agency server the CTest fixture started, a schema
// of its own for each test, the tables the tests declare, and psql as a second reader.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/record.h"
#include "runtime/remote/remote_tables.h"
#include "runtime/tables/table_definition.h"

namespace zev::testing {

inline constexpr const char* kAgencyPassword = "582";

// The folder of the server the fixture started (ZEV_AGENCY_DIR) and the port it listens on;
// a test fails when there is none (run the tests through ctest).
std::filesystem::path agencyFolder();
int agencyPort();
// "RMadmin\ipzev.dll@127.0.0.1:<port>:dqqlp:<password>"
std::string ownerString(int port, const std::string& password = kAgencyPassword,
                        const std::string& host = "127.0.0.1");
std::string agencyOwner();

// Runs scripts/agency-server.sh `command` on `folder` (start, stop); its exit status.
int agencyServer(const std::string& command, const std::filesystem::path& folder);

// Runs SQL with psql on the agency server as the driver's user; the rows printed unaligned
// (columns separated by "|", rows by newlines, without the last newline), or "error: ..." .
std::string psql(const std::string& sql, int port = agencyPort());

// A PostgreSQL schema for one test, so tests running at once never share a table; dropped with
// everything in it at the end.
class TestSchema {
public:
    TestSchema();
    ~TestSchema();
    TestSchema(const TestSchema&) = delete;
    TestSchema& operator=(const TestSchema&) = delete;

    const std::string& name() const { return name_; }
    RemoteSettings settings() const;
    // "schema.table", for psql.
    std::string qualified(const std::string& table) const;

private:
    std::string name_;
};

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
// descending, and a unique number.
enum ClientKey { kByRut = 0, kByNameDate = 1, kByDateAmount = 2, kByNumber = 3 };

const TableDefinition& clients();
// Two more tables of the same record, for transactions over several tables.
const TableDefinition& accounts();
const TableDefinition& banks();

struct Client {
    std::string rut;
    std::string name;
    int date;
    double amount;
    int number;
};

// A record buffer and the remote driver that reads and writes it; stays where it was made.
struct ClientTable {
    RecordBuffer<ClientRecord> record;
    std::unique_ptr<TableDriver> driver;

    ClientTable(const TestSchema& schema, const TableDefinition& definition = clients(),
                const std::string& owner = agencyOwner());
    ClientTable(const ClientTable&) = delete;
    ClientTable& operator=(const ClientTable&) = delete;

    TableDriver* operator->() { return driver.get(); }

    int add(const Client& client);
    // The RUTs read by calling `step` until it fails.
    std::vector<std::string> readAll(const std::function<int()>& step);
    std::vector<std::string> forward();
    std::vector<std::string> backward();
};

}  // namespace zev::testing
