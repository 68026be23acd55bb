// table-holder: another station holding a table file, for the tests.
//
//     table-holder read|deny-write|deny-all FILE
//
// read keeps a read transaction open on the SQLite file (as a station in the middle of reading
// it does); deny-write and deny-all open the table's sharing gate in that mode. Once holding, it
// writes the runtime code it got ("0" when it holds) and a new line to standard output, then
// holds until standard input ends, and exits 0 after letting go (1 when it could not hold).

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string_view>

#include "runtime/tables/table_gate.h"

namespace {

// Reads standard input until it ends: the test closes its end, or dies.
void holdUntilToldToLetGo() {
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
}

int tell(int code) {
    std::printf("%d\n", code);
    std::fflush(stdout);
    return code;
}

int holdReading(const char* file) {
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr);
    if (result == SQLITE_OK) {
        // Inside a transaction the read lock of the first read stays until the transaction ends.
        result = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr,
                              nullptr);
    }
    if (tell(result) != SQLITE_OK) {
        sqlite3_close(db);
        return 1;
    }
    holdUntilToldToLetGo();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

int holdDenying(const char* file, zev::sqlite::Sharing sharing) {
    zev::sqlite::TableGate gate;
    if (tell(gate.open(file, sharing, true, std::chrono::milliseconds(0))) != 0) {
        return 1;
    }
    holdUntilToldToLetGo();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: table-holder read|deny-write|deny-all ARCHIVO\n");
        return 2;
    }
    const std::string_view mode = argv[1];
    if (mode == "read") {
        return holdReading(argv[2]);
    }
    if (mode == "deny-write") {
        return holdDenying(argv[2], zev::sqlite::Sharing::DenyWrite);
    }
    if (mode == "deny-all") {
        return holdDenying(argv[2], zev::sqlite::Sharing::DenyAll);
    }
    std::fprintf(stderr, "modo desconocido: %s\n", argv[1]);
    return 2;
}
