/*
 * Opens and configures one SQLite connection, caches its prepared statements by SQL text, and
 * reads a database's header change counter straight from the file. A failed open leaves the
 * connection closed, because the handle is kept only once every setting has been applied.
 */
#include "runtime/tables/sqlite_connection.h"

#include <string>

#include "runtime/tables/sqlite_codes.h"
#include "runtime/tables/table_sql_functions.h"

namespace zev::sqlite {

int Connection::open(const std::filesystem::path& path, int flags) {
    close();
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(
        path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    // Wrapped before the check because SQLite can return a handle even when opening fails, and
    // fail reads its message from that handle.
    DatabaseHandle db(raw);
    if (result != SQLITE_OK) {
        return fail(db.get(), result);
    }
    // The keys' collation, and the lists' filters that run as SQL over every connection.
    if (const int registered = registerTableSqlFunctions(db.get()); registered != SQLITE_OK) {
        return fail(db.get(), registered);
    }
    sqlite3_busy_timeout(db.get(), static_cast<int>(kDefaultBusyWait.count()));
    const std::string settings =
        "PRAGMA synchronous=FULL; PRAGMA mmap_size=" + std::to_string(kMappedHeaderBytes);
    const int set = sqlite3_exec(db.get(), settings.c_str(), nullptr, nullptr, nullptr);
    if (set != SQLITE_OK) {
        return fail(db.get(), set);
    }
    db_ = std::move(db);
    return succeed();
}

void Connection::close() {
    statements_.clear();
    db_.reset();
}

sqlite3_stmt* Connection::statement(const std::string& sql) {
    // The map key is the exact SQL text, so statements that differ only in spacing are prepared
    // separately. The returned pointer stays owned by the map until close.
    if (const auto found = statements_.find(sql); found != statements_.end()) {
        return found->second.get();
    }
    sqlite3_stmt* raw = nullptr;
    const int result = sqlite3_prepare_v3(db_.get(), sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    StatementHandle prepared(raw);
    if (result != SQLITE_OK) {
        fail(db_.get(), result);
        return nullptr;
    }
    return statements_.emplace(sql, std::move(prepared)).first->second.get();
}

int Connection::execute(const std::string& sql) {
    const int result = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
    return result == SQLITE_OK ? succeed() : fail(db_.get(), result);
}

void Connection::setBusyWait(std::chrono::milliseconds wait) {
    sqlite3_busy_timeout(db_.get(), static_cast<int>(wait.count()));
}

std::optional<std::uint32_t> Connection::fileChangeCounter(const std::string& schema) const {
    constexpr int kCounterOffset = 24;  // big-endian, in the database header
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_.get(), schema.c_str(), SQLITE_FCNTL_FILE_POINTER, &file) !=
            SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr) {
        return std::nullopt;
    }
    unsigned char bytes[4] = {};
    // The read goes through the file's own I/O methods, not a query, so no lock is taken. The four
    // bytes are big-endian: 00 00 01 02 gives 258.
    if (file->pMethods->xRead(file, bytes, sizeof bytes, kCounterOffset) != SQLITE_OK) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

}  // namespace zev::sqlite
