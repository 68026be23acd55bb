#pragma once
// The server's failures as the runtime codes of the table drivers, left as the thread's last
// error: unique violations 40, a table that is not there 2, refused privileges 5, lock waits
// past their time and deadlocks 32, anything else 90 with the SQLSTATE and the server's text.

#include <libpq-fe.h>

#include <string>
#include <string_view>

#include "runtime/core/runtime_error.h"

namespace zev::remote {

// The runtime code for a failed statement's SQLSTATE.
int runtimeCode(std::string_view sqlState);

// Records the failure a result (or, without one, the connection) reports; returns its code.
int fail(const PGresult* result, const PGconn* connection);
// Records a runtime code of the driver's own making.
int fail(int code);
// Records code 90 with the driver's own code and reason (never a password).
int failDriver(std::string_view code, std::string_view reason);
int failDriver(std::string_view reason);
// Clears the thread's last error; returns 0.
int succeed();

// libpq's text without the password (should it ever carry it) and without its final newline.
std::string scrubbed(std::string_view text, std::string_view password);

// Runs `cleanUp` after a failure, keeping the failure as the thread's last error; returns code.
template <class CleanUp>
int keepingError(int code, CleanUp&& cleanUp) {
    const RuntimeError kept = lastRuntimeError();
    cleanUp();
    setRuntimeError(kept.code, kept.fileErrorCode, kept.fileErrorText);
    return code;
}

}  // namespace zev::remote
