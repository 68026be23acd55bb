#pragma once
// Everything a connection to a table file must know besides SQL itself: the case-folding
// collation its keys are built with and the filter expressions' collation and functions.
//
// The program registers them on each of its connections; the loadable extension registers the
// same set, through this one call, for other SQLite programs (the sqlite3 shell, Python, DB
// Browser), so a file reads, checks and sorts alike wherever it is opened.

#include <sqlite3.h>

namespace zev::sqlite {

// Makes the collations and functions known to `db`; returns SQLite's result.
int registerTableSqlFunctions(sqlite3* db);

}  // namespace zev::sqlite
