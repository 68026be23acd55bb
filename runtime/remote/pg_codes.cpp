/*
 * Turns libpq failures into the runtime's error codes and records them as the thread's last error
 * through setRuntimeError. fail maps a result's SQLSTATE with runtimeCode. A mapped failure is
 * recorded by code alone; anything else is recorded as the driver code with the SQLSTATE and the
 * server's text. scrubbed trims libpq's text and masks a password before it reaches a message.
 */
#include "runtime/remote/pg_codes.h"

namespace zev::remote {
namespace {

constexpr std::string_view kDriverCode = "ZEV";

std::string_view field(const PGresult* result, int code) {
    const char* value = result != nullptr ? PQresultErrorField(result, code) : nullptr;
    return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

int runtimeCode(std::string_view sqlState) {
    if (sqlState == "23505") {  // unique_violation
        return kErrorDuplicateKey;
    }
    if (sqlState == "42P01" || sqlState == "3F000") {  // undefined_table, invalid_schema_name
        return kErrorFileNotFound;
    }
    if (sqlState == "42501") {  // insufficient_privilege
        return kErrorAccessDenied;
    }
    // lock_not_available (lock_timeout), deadlock_detected, serialization_failure
    if (sqlState == "55P03" || sqlState == "40P01" || sqlState == "40001") {
        return kErrorLocked;
    }
    return kErrorDriver;
}

// The text falls back from the primary message to the result's full message and then to the
// connection's. Scrubbing with no password only trims the trailing newline.
int fail(const PGresult* result, const PGconn* connection) {
    const std::string_view state = field(result, PG_DIAG_SQLSTATE);
    const int code = state.empty() ? kErrorDriver : runtimeCode(state);
    if (code != kErrorDriver) {
        setRuntimeError(code);
        return code;
    }
    std::string_view text = field(result, PG_DIAG_MESSAGE_PRIMARY);
    if (text.empty()) {
        text = result != nullptr ? PQresultErrorMessage(result) : std::string_view();
    }
    if (text.empty() && connection != nullptr) {
        text = PQerrorMessage(connection);
    }
    setRuntimeError(code, state.empty() ? kDriverCode : state, scrubbed(text, {}));
    return code;
}

int fail(int code) {
    setRuntimeError(code);
    return code;
}

int failDriver(std::string_view code, std::string_view reason) {
    setRuntimeError(kErrorDriver, code, reason);
    return kErrorDriver;
}

int failDriver(std::string_view reason) {
    return failDriver(kDriverCode, reason);
}

int succeed() {
    clearRuntimeError();
    return kErrorNone;
}

std::string scrubbed(std::string_view text, std::string_view password) {
    std::string out(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    // An empty password must stop here, since searching for it would match at every position and
    // the loop would insert the mask without end.
    if (password.empty()) {
        return out;
    }
    constexpr std::string_view kHidden = "****";
    // The search resumes after the inserted mask, so "pw pw" with password pw becomes "**** ****".
    for (auto at = out.find(password); at != std::string::npos;
         at = out.find(password, at + kHidden.size())) {
        out.replace(at, password.size(), kHidden);
    }
    return out;
}

}  // namespace zev::remote
