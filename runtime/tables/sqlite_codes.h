#pragma once
// SQLite's results as the runtime codes of the table drivers, left as the thread's last error.

#include <sqlite3.h>

#include <string_view>

#include "runtime/core/runtime_error.h"

namespace zev::sqlite {

// The runtime code for an SQLite result (extended codes) and the errno of the system call
// behind it: busy and locked are 32, refusals of the file system or of a read-only open 5,
// unique violations 40, anything else 90.
int runtimeCode(int result, int systemErrno);

// Records the failure `result` of a call on `db` as the thread's last error and returns its
// code; for code 90 SQLite's own code and text go with it.
int fail(sqlite3* db, int result);
// Records a runtime code of the driver's own making.
int fail(int code);
// Records code 90 with a reason of the driver's own (not an SQLite result).
int failDriver(std::string_view reason);
// Clears the thread's last error; returns 0.
int succeed();

// Runs `cleanUp` (a rollback, a close) after a failure, keeping the failure as the thread's
// last error; returns `code`.
template <class CleanUp>
int keepingError(int code, CleanUp&& cleanUp) {
    const RuntimeError kept = lastRuntimeError();
    cleanUp();
    setRuntimeError(kept.code, kept.fileErrorCode, kept.fileErrorText);
    return code;
}

}  // namespace zev::sqlite
