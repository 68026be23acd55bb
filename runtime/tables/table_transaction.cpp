/*
 * Wraps a driver's transaction in a movable value. begin asks the first table's driver to start it
 * over all the tables, and the value keeps that driver until commit or rollback clears it, so the
 * destructor's rollback acts only on a transaction still under way.
 */
#include "runtime/tables/table_transaction.h"

#include <utility>

namespace zev {

// An empty span is refused with a driver error before any driver is touched. Only a start that
// answers kErrorNone keeps the driver; otherwise the value is not under way but still reports the
// code.
TableTransaction TableTransaction::begin(std::span<TableDriver* const> tables, int timeoutSeconds) {
    if (tables.empty()) {
        setRuntimeError(kErrorDriver, "ZEV", "una transacción abarca al menos una tabla");
        return TableTransaction(nullptr, kErrorDriver);
    }
    TableDriver* driver = tables.front();
    const int code = driver->startTransaction(tables, timeoutSeconds);
    return TableTransaction(code == kErrorNone ? driver : nullptr, code);
}

TableTransaction::~TableTransaction() {
    rollback();
}

TableTransaction::TableTransaction(TableTransaction&& other) noexcept
    : driver_(std::exchange(other.driver_, nullptr)), code_(other.code_) {}

// Any transaction this value already holds is rolled back before it takes the other's, so none is
// dropped while still open.
TableTransaction& TableTransaction::operator=(TableTransaction&& other) noexcept {
    if (this != &other) {
        rollback();
        driver_ = std::exchange(other.driver_, nullptr);
        code_ = other.code_;
    }
    return *this;
}

int TableTransaction::commit() {
    TableDriver* driver = std::exchange(driver_, nullptr);
    if (driver == nullptr) {
        return kErrorNone;
    }
    return driver->commit();
}

// Saves the thread's last error and restores it after driver->rollback, which may set its own, so
// the failure that led to the rollback is the one reported.
void TableTransaction::rollback() {
    TableDriver* driver = std::exchange(driver_, nullptr);
    if (driver == nullptr) {
        return;
    }
    const RuntimeError failure = lastRuntimeError();
    driver->rollback();
    setRuntimeError(failure.code, failure.fileErrorCode, failure.fileErrorText);
}

}  // namespace zev
