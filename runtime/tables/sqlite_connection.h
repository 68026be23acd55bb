#pragma once
// One SQLite connection with the settings every table file needs, and its prepared statements.
//
// A connection belongs to one thread (it is opened without SQLite's own mutex). Statements are
// prepared once per SQL text and kept until the connection closes; callers reset them as soon
// as they have read what they need (see sqlite_handles.h).

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "runtime/tables/sqlite_handles.h"

namespace zev::sqlite {

// How long a momentary lock of another connection is waited out unless told otherwise.
inline constexpr std::chrono::milliseconds kDefaultBusyWait{1000};

// SQLite maps this much of the start of each file into memory (its mmap_size, for the
// connection's files and those it attaches): the header, whose change counter is then read
// without a system call. The rest of the file is read and written as usual, so a failing disk
// still gives an error rather than a signal.
inline constexpr int kMappedHeaderBytes = 4096;

class Connection {
public:
    // Opens `path` with SQLite's open flags; registers the collations and functions of
    // table_sql_functions.h, full synchronous writes, the mapped header and the busy wait.
    // Returns a runtime code (error left as the thread's).
    int open(const std::filesystem::path& path, int flags);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_.get(); }

    // The prepared statement for `sql`, or nullptr with the error left as the thread's.
    sqlite3_stmt* statement(const std::string& sql);
    // Runs statements that return no rows; returns a runtime code.
    int execute(const std::string& sql);

    void setBusyWait(std::chrono::milliseconds wait);

    // The change counter in the header of database `schema`'s file as the file holds it now,
    // read without taking a lock (from the mapped header once a query has read the file, so
    // with no system call): in rollback-journal mode every commit of any connection changes
    // it. Nullopt when it cannot be read.
    std::optional<std::uint32_t> fileChangeCounter(const std::string& schema) const;

private:
    DatabaseHandle db_;
    std::unordered_map<std::string, StatementHandle> statements_;
};

}  // namespace zev::sqlite
