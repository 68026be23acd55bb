#pragma once
// The remote table driver: the agency's tables on a PostgreSQL server, reached with libpq.
//
// The owner string "datamanager@host:port:user:password" says where: the data manager's file
// name without folder and extension names the database ("RMadmin\ipzev.dll" -> ipzev). Each
// declared table is a table named after its server file, lower-cased and without extension
// ("empresas.tps" -> empresas), a column per field and memo, with the declared keys as indexes;
// text keys that ignore case are unique expression indexes on one shared fold function.
//
// Every driver of a thread that names the same owner string (with the same settings) shares one
// connection, opened on first use and opened again after it is lost. The password is never put
// into a message, a log line or a trace.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/record.h"
#include "runtime/tables/table_driver.h"

namespace zev {

struct RemoteSettings {
    // Seconds to wait for the server to answer a connection (libpq's connect_timeout).
    int connectTimeoutSeconds = 10;
    // TCP keepalives on an idle connection, and the most a sent packet may stay unacknowledged,
    // so a server that dies mid-query is noticed in seconds rather than hours.
    int keepalivesIdleSeconds = 10;
    int keepalivesIntervalSeconds = 5;
    int keepalivesCount = 3;
    int userTimeoutMilliseconds = 30'000;
    // A CA certificate file: when given, the server's certificate and name are fully verified.
    std::string caFile;
    // The PostgreSQL schema that holds the tables (tests give each run a schema of its own).
    std::string schema = "public";
};

// The parts of an owner string. Blank parts are allowed: a blank host or port leaves libpq's
// default (a blank port is PostgreSQL's port).
struct OwnerString {
    std::string dataManager;  // "RMadmin\ipzev.dll"
    std::string host;         // "agencia.example", "127.0.0.1", "::1" (written "[::1]")
    std::string port;         // digits or blank
    std::string user;
    std::string password;
    std::string database;  // from the data manager: "ipzev"

    // "ipzev en 127.0.0.1:6946 como dqqlp": for messages, never with the password.
    std::string describe() const;
};

// Splits "datamanager@host:port:user:password" (the password is everything after the third
// colon that follows the host); nullopt when there is no "@" or the port is not a number.
// Folders of the data manager may be separated by backslashes or slashes.
std::optional<OwnerString> parseOwnerString(std::string_view ownerString);

// The server table that holds `definition`'s records: "empresas" for "empresas.tps".
std::string remoteTableName(const TableDefinition& definition);

// A driver for `definition` on the server `ownerString` names, reading and writing `buffer`.
// Nothing is connected or opened until open() or create(). The definition and the buffer's
// storage must outlive the driver, which belongs to the calling thread.
//
// Codes as the local driver gives them, and: open creates a missing table (with its keys and
// the fold function) when the definition says create, else gives 2; a server that cannot be
// reached or refuses the login gives 90 with libpq's text; a lost connection gives 90 and is
// opened again on the next use (reads are tried again at once).
std::unique_ptr<TableDriver> makeRemoteTable(const TableDefinition& definition, RecordRef buffer,
                                             std::string ownerString,
                                             const RemoteSettings& settings = {});

// What the server says about an open remote table's connection: whether it is encrypted (from
// pg_stat_ssl) and the server process serving it. Nullopt for a table of another driver, one
// not open, or when the server does not answer.
struct RemoteConnectionInfo {
    bool encrypted = false;
    std::string tlsVersion;
    int serverProcess = 0;
};
std::optional<RemoteConnectionInfo> remoteConnectionInfo(TableDriver& table);

// Exchanges with any server so far in this process (a statement, a pipeline of statements, a
// connection), to measure what an operation costs on a slow network.
std::uint64_t remoteRoundTrips();

}  // namespace zev
