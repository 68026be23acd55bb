#pragma once
// The calling thread's transaction over driver tables, held as a value.
//
// begin() starts it over open tables of one driver kind (see TableDriver::startTransaction).
// commit() keeps every write made meanwhile, and its answer must be read: a commit refused
// (another connection still reading a table, a full disk) keeps none of them. A transaction
// that ends any other way (a failure, an early return, its destruction) is rolled back, so no
// path leaves one open or half written.
//
// A transaction belongs to the thread that began it and ends there: a thread has at most one
// at a time, and its tables outlive it. It moves, never copies.

#include <span>

#include "runtime/core/runtime_error.h"
#include "runtime/tables/table_driver.h"

namespace zev {

class TableTransaction {
public:
    // No transaction under way: commit keeps nothing and answers 0, rollback does nothing.
    TableTransaction() = default;
    // Starts the thread's transaction over `tables`, waiting up to `timeoutSeconds` for their
    // write locks. It is under way only when code() is 0; the start's code is also left as
    // the thread's last runtime error.
    [[nodiscard]] static TableTransaction begin(std::span<TableDriver* const> tables,
                                                int timeoutSeconds);
    ~TableTransaction();
    TableTransaction(TableTransaction&& other) noexcept;
    TableTransaction& operator=(TableTransaction&& other) noexcept;
    TableTransaction(const TableTransaction&) = delete;
    TableTransaction& operator=(const TableTransaction&) = delete;

    // The start's runtime code.
    int code() const { return code_; }
    bool underWay() const { return driver_ != nullptr; }

    // Ends the transaction keeping its writes. Answers the runtime code, also left as the
    // thread's last error: anything but 0 means nothing was kept.
    [[nodiscard]] int commit();
    // Ends the transaction undoing its writes now, so no other connection waits on its locks
    // while the failure that led here is told; that failure stays the thread's last runtime
    // error. The drivers end the transaction even when undoing reports a failure (their
    // connection going away undoes it), so there is nothing left to check.
    void rollback();

private:
    TableTransaction(TableDriver* driver, int code) : driver_(driver), code_(code) {}

    TableDriver* driver_ = nullptr;  // the driver that began it, asked to end it
    int code_ = kErrorNone;
};

}  // namespace zev
