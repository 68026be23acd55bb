#pragma once
// The calling thread's transaction over local tables.
//
// A thread has at most one transaction at a time. Starting it opens one connection whose main
// database is a small scratch file beside the first table (a file, not memory: only then does
// SQLite's commit across several files stay atomic if the process dies, through a super-journal
// kept next to it), attaches exactly the enlisted tables' files and takes their write locks at
// once; until commit or rollback every read and write of those tables goes through it. The
// connection and its scratch file go away when the transaction ends, or with the thread.
//
// Before its write locks, the transaction passes the gate of every enlisted table (see
// table_gate.h) and keeps it until it ends: a table open denying writes is written by its own
// transaction (its holder's gate needs no entry) and refuses, with 32, any other connection's.

#include <span>

#include "runtime/tables/table_driver.h"
#include "runtime/tables/table_gate.h"

namespace zev::sqlite {

class LocalTable;

// SQLite attaches at most 10 files to one connection as Debian builds it.
inline constexpr std::size_t kMaxEnlistedFiles = 10;

// Each returns a runtime code, left as the thread's last error: 80 when a table is not a local
// one, 32 when the locks are not had within `timeoutSeconds`, 90 for a second transaction or a
// table not open.
int startThreadTransaction(std::span<TableDriver* const> tables, int timeoutSeconds);
// A commit that fails rolls back: none of the writes is kept.
int commitThreadTransaction();
int rollbackThreadTransaction();

// `table` stops taking part in the thread's transaction (it is closing or going away); the
// transaction keeps its gate until it ends, since the table's writes are not over until then.
void leaveThreadTransaction(const LocalTable& table, TableGate gate);

}  // namespace zev::sqlite
