/*
 * Turns SQLite results into runtime codes and records them, or a failure of the driver's own, as
 * the thread's last error.
 */
#include "runtime/tables/sqlite_codes.h"

#include <cerrno>
#include <string>

#include "runtime/core/runtime_error.h"

namespace zev::sqlite {
namespace {

bool refusedByFileSystem(int systemErrno) {
    return systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS;
}

}  // namespace

int runtimeCode(int result, int systemErrno) {
    // Masking to the low byte reduces an extended result such as SQLITE_CONSTRAINT_UNIQUE to its
    // primary code. The constraint case still compares the full value, so NOT NULL or CHECK
    // violations stay driver errors.
    switch (result & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return kErrorNone;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return kErrorLocked;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return kErrorAccessDenied;
        case SQLITE_CANTOPEN:
            return refusedByFileSystem(systemErrno) ? kErrorAccessDenied : kErrorDriver;
        case SQLITE_CONSTRAINT:
            return result == SQLITE_CONSTRAINT_UNIQUE || result == SQLITE_CONSTRAINT_PRIMARYKEY
                       ? kErrorDuplicateKey
                       : kErrorDriver;
        default:
            return kErrorDriver;
    }
}

int fail(sqlite3* db, int result) {
    const int code = runtimeCode(result, db != nullptr ? sqlite3_system_errno(db) : 0);
    if (code == kErrorDriver) {
        // Without a handle, only SQLite's generic text for the result is available.
        const char* text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        // SQLite's numeric result goes along as text in the file error code.
        setRuntimeError(code, std::to_string(result), text);
    } else {
        setRuntimeError(code);
    }
    return code;
}

int fail(int code) {
    setRuntimeError(code);
    return code;
}

int failDriver(std::string_view reason) {
    setRuntimeError(kErrorDriver, "ZEV", reason);
    return kErrorDriver;
}

int succeed() {
    clearRuntimeError();
    return kErrorNone;
}

}  // namespace zev::sqlite
