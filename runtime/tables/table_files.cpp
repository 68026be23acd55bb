#include "runtime/tables/table_files.h"

#include <string>
#include <system_error>

#include "runtime/core/file_names.h"
#include "runtime/tables/sqlite_codes.h"
#include "runtime/tables/sqlite_connection.h"
#include "runtime/tables/table_gate.h"

namespace zev {
namespace {

// A copy waits for writers' momentary locks as long as a table told to recover would.
constexpr std::chrono::seconds kCopyBusyWait{10};

int codeForSystemError(const std::error_code& error) {
    if (error == std::errc::no_such_file_or_directory) {
        return sqlite::fail(kErrorFileNotFound);
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system) {
        return sqlite::fail(kErrorAccessDenied);
    }
    return sqlite::failDriver(error.message());
}

int checkExists(const std::filesystem::path& path) {
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::not_found) {
        return sqlite::fail(kErrorFileNotFound);
    }
    return error ? codeForSystemError(error) : kErrorNone;
}

// Copies every page of `source` into `target` under one read lock of the source.
int backUp(sqlite::Connection& source, sqlite::Connection& target) {
    sqlite::BackupHandle backup(
        sqlite3_backup_init(target.handle(), "main", source.handle(), "main"));
    if (backup == nullptr) {
        return sqlite::fail(target.handle(), sqlite3_errcode(target.handle()));
    }
    const int stepped = sqlite3_backup_step(backup.get(), -1);
    const int finished = sqlite3_backup_finish(backup.release());
    if (stepped != SQLITE_DONE) {
        // The step's error is the one that says why (a source that is not a database, a lock).
        return sqlite::fail(target.handle(), stepped);
    }
    return finished == SQLITE_OK ? sqlite::succeed() : sqlite::fail(target.handle(), finished);
}

}  // namespace

int copyTableFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::filesystem::path source = resolveFileName(from);
    const std::filesystem::path target = resolveFileName(to);
    if (const int exists = checkExists(source); exists != kErrorNone) {
        return exists;
    }
    const bool targetExisted = std::filesystem::exists(target);
    sqlite::Connection reader;
    sqlite::Connection writer;
    int code = reader.open(source, SQLITE_OPEN_READONLY);
    if (code == kErrorNone) {
        code = writer.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    }
    if (code == kErrorNone) {
        reader.setBusyWait(kCopyBusyWait);
        writer.setBusyWait(kCopyBusyWait);
        code = backUp(reader, writer);
    }
    if (code != kErrorNone && !targetExisted) {
        sqlite::keepingError(code, [&] {
            writer.close();
            std::error_code ignored;
            std::filesystem::remove(target, ignored);
        });
    }
    return code;
}

int deleteTableFile(const std::filesystem::path& path) {
    const std::filesystem::path file = resolveFileName(path);
    if (const int exists = checkExists(file); exists != kErrorNone) {
        return exists;
    }
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) {
        return codeForSystemError(error);
    }
    // A journal left beside a deleted file would be taken as hot by a new file of that name.
    std::filesystem::remove(file.string() + "-journal", error);
    std::filesystem::remove(file.string() + std::string(sqlite::kShareFileSuffix), error);
    return sqlite::succeed();
}

}  // namespace zev
