/*
 * Helpers for the remote driver's tests. They find the fixture's server through ZEV_AGENCY_DIR and
 * its port file, and build owner strings for it. They run the server script and psql through a
 * shell with quoted arguments. Each test gets a schema named by process and counter, dropped
 * afterwards. Three remote tables are declared over ClientRecord, and a driver is paired with its
 * record buffer.
 */
#include "runtime/remote/tests/agency.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "testsupport/command_output.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string quotedForShell(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

}  // namespace

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value: an unset
// variable marks the test failed and yields an empty path.
std::filesystem::path agencyFolder() {
    const std::string folder = environment("ZEV_AGENCY_DIR");
    EXPECT_FALSE(folder.empty()) << "ZEV_AGENCY_DIR is not set: run the tests through ctest, "
                                    "whose fixture starts the agency server";
    return folder;
}

int agencyPort() {
    // The port file is read once per process; a missing or unreadable file leaves 0, and every
    // later call then records a failure.
    static const int port = [] {
        std::ifstream in(agencyFolder() / "port");
        int read = 0;
        in >> read;
        return read;
    }();
    EXPECT_NE(port, 0) << "no agency server port in " << agencyFolder();
    return port;
}

std::string ownerString(int port, const std::string& password, const std::string& host) {
    return "RMadmin\\ipzev.dll@" + host + ":" + std::to_string(port) + ":dqqlp:" + password;
}

std::string agencyOwner() {
    return ownerString(agencyPort());
}

int agencyServer(const std::string& command, const std::filesystem::path& folder) {
    // The script path is compiled in; the command is not quoted, so it must be one word, and
    // stderr joins stdout.
    const std::string script = ZEV_AGENCY_SCRIPT;
    return runCommand("bash " + quotedForShell(script) + " " + command + " " +
                      quotedForShell(folder.string()) + " 2>&1")
        .status;
}

std::string psql(const std::string& sql, int port) {
    TestFolder folder;
    folder.write("query.sql", sql);
    // psql connects over TCP and always demands TLS, independent of the driver's settings, so it
    // reads the server as a separate client.
    const std::string connection =
        "host=127.0.0.1 port=" + std::to_string(port) + " user=dqqlp dbname=ipzev sslmode=require";
    auto [status, out] =
        runCommand(std::string("PGCLIENTENCODING=UTF8 PGPASSWORD=") + kAgencyPassword +
                   " psql -X -q -A -t -v ON_ERROR_STOP=1 " + quotedForShell(connection) + " -f " +
                   quotedForShell(folder.file("query.sql")) + " 2>&1");
    // One trailing newline is dropped so a single value compares directly, as "t" from a boolean
    // query.
    if (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return status == 0 ? out : "error: " + out;
}

TestSchema::TestSchema() {
    // The atomic counter keeps schemas made at once by several threads apart, and the process id
    // keeps parallel test processes apart: prueba_4321_1, prueba_4321_2.
    static std::atomic<int> made{0};
    name_ = "prueba_" + std::to_string(getpid()) + "_" + std::to_string(++made);
}

TestSchema::~TestSchema() {
    // psql's answer is ignored, so a drop that fails does not fail the test.
    psql("DROP SCHEMA IF EXISTS \"" + name_ + "\" CASCADE");
}

RemoteSettings TestSchema::settings() const {
    RemoteSettings settings;
    settings.schema = name_;
    settings.connectTimeoutSeconds = 5;
    return settings;
}

std::string TestSchema::qualified(const std::string& table) const {
    return "\"" + name_ + "\"." + table;
}

const TableDefinition& clients() {
    // The key order must match ClientKey: RUT is index 0, NUMERO index 3; a leading '-' marks a
    // descending field.
    static const TableDefinition definition(
        "Clientes", "Clientes.tps", ClientRecord::layout(),
        {
            {"CLI:CLAVERUT", {"CLI:RUT"}, true, true, "Por Rut"},
            {"CLI:CLAVENOMBRE", {"CLI:NOMBRE", "-CLI:FECHA"}, false, false, "Por Nombre"},
            {"CLI:CLAVEFECHA", {"-CLI:FECHA", "-CLI:MONTO"}, false, false, "Por Fecha"},
            {"CLI:CLAVENUMERO", {"CLI:NUMERO"}, true, false, "Por Número", 1},
        },
        TableDriverKind::Remote);
    return definition;
}

const TableDefinition& accounts() {
    static const TableDefinition definition("Cuentas", "cuentas.tps", ClientRecord::layout(),
                                            {{"CLI:CLAVERUT", {"CLI:RUT"}, true, true, ""}},
                                            TableDriverKind::Remote);
    return definition;
}

const TableDefinition& banks() {
    static const TableDefinition definition("Bancos", "bancos.tps", ClientRecord::layout(),
                                            {{"CLI:CLAVERUT", {"CLI:RUT"}, true, true, ""}},
                                            TableDriverKind::Remote);
    return definition;
}

ClientTable::ClientTable(const TestSchema& schema, const TableDefinition& definition,
                         const std::string& owner)
    : driver(makeRemoteTable(definition, record.ref(), owner, schema.settings())) {}

int ClientTable::add(const Client& client) {
    // Clearing first blanks the fields not set here (CIUDAD, SALDO, NOTAS) instead of keeping an
    // earlier record's values.
    record.clear();
    record->RUT = client.rut;
    record->NOMBRE = client.name;
    record->FECHA = client.date;
    record->MONTO = client.amount;
    record->NUMERO = client.number;
    return driver->add();
}

std::vector<std::string> ClientTable::readAll(const std::function<int()>& step) {
    std::vector<std::string> ruts;
    // Stops at the first nonzero code, end of table or error alike, so an error shows up only as a
    // shorter list.
    while (step() == 0) {
        ruts.push_back(record->RUT.str());
    }
    return ruts;
}

std::vector<std::string> ClientTable::forward() {
    return readAll([this] { return driver->next(); });
}

std::vector<std::string> ClientTable::backward() {
    return readAll([this] { return driver->previous(); });
}

}  // namespace zev::testing
