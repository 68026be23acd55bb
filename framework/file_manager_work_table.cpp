// Refilling a work table: its old rows give way to the new ones in one transaction.

#include "framework/file_manager.h"
#include "framework/work_table_rows.h"
#include "runtime/core/runtime_error.h"
#include "runtime/tables/table_transaction.h"

namespace zev {
namespace {

constexpr std::uint16_t kAddError = 4;
constexpr std::uint16_t kDeleteError = 13;
constexpr std::uint16_t kDuplicateKey = 15;
constexpr std::uint16_t kTransactionCancelled = 24;

}  // namespace

Level WorkTableRows::Add() {
    return add(false);
}

Level WorkTableRows::AddUnlessPresent() {
    return add(true);
}

Level WorkTableRows::add(bool keepFirst) {
    if (failed_) {
        return Level::Reported;
    }
    const Level level = table_.addWorkRow(keepFirst);
    failed_ = level != Level::Done;
    return level;
}

// A duplicate is named now, while the rows it repeats are still there to be found.
Level FileManager::addWorkRow(bool keepFirst) {
    if (InsertQuiet() == Level::Done) {
        return Level::Done;
    }
    if (LastError() != kDuplicateKey) {
        return Level::Reported;
    }
    if (keepFirst) {
        clearRuntimeError();
        return Level::Done;
    }
    noteDuplicatedKey();
    return Level::Reported;
}

Level FileManager::RefillWorkTable(const std::function<Level(WorkTableRows&)>& fill) {
    if (const Level opened = Open(true); opened != Level::Done) {
        return opened;
    }
    const Level level = refill(fill);
    Close();
    return level;
}

// The transaction's write lock is the table's lock: other connections read the old rows until
// the commit, then every new one; none of them writes meanwhile.
Level FileManager::refill(const std::function<Level(WorkTableRows&)>& fill) {
    if (EnsureOpen(UseKind::Write) != Level::Done) {
        return Level::Fatal;
    }
    TableDriver* const tables[] = {driver_.get()};
    TableTransaction transaction = TableTransaction::begin(tables, lockRecover_);
    if (transaction.code() != kErrorNone) {
        return Raise(kTransactionCancelled);
    }
    if (driver_->empty() != kErrorNone) {
        NoteError(kDeleteError);
        transaction.rollback();
        return RaiseCurrent();
    }
    WorkTableRows rows(*this);
    const Level filled = fill(rows);
    if (rows.Failed()) {
        transaction.rollback();
        return RaiseCurrent();
    }
    if (filled != Level::Done) {
        return filled;  // the fill's own failure, told by the fill; undone as the fill ends
    }
    if (transaction.commit() != kErrorNone) {
        return Raise(kAddError);
    }
    return Level::Done;
}

}  // namespace zev
