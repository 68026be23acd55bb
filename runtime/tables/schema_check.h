#pragma once
// Whether an open table file holds what a declaration reads: the columns it names and the keys
// it declares; and whether it counts other programs' changes.

#include "runtime/tables/sqlite_connection.h"
#include "runtime/tables/table_schema.h"

namespace zev::sqlite {

// Checks the file open on `connection` (database "main") against `schema`. Returns 0, or the
// runtime code left as the thread's error: 2 for a database with nothing in it (a file whose
// creation never finished), 47 when the table or a declared column is missing (or a text
// column of a key does not fold case), 46 when a declared index is missing or different, and
// what reading the file gives (90 for a file that is not a database, 32 when locked).
int checkTableFile(Connection& connection, const TableSchema& schema);

// Sets `present` to whether the file open on `connection` has the change trigger (see
// table_schema.h). Returns 0, or the runtime code of the failed read left as the thread's.
int findChangeTrigger(Connection& connection, bool& present);

}  // namespace zev::sqlite
