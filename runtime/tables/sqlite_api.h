#pragma once
// The SQLite calls of the collations and functions (table_sql_functions.h). Built into the
// program they are the library's own; built into the loadable extension (sqlite_extension.cpp,
// with ZEV_SQLITE_LOADABLE_EXTENSION defined) every call goes through the routines the loading
// program hands over, so the extension works with whatever SQLite that program was built with
// and the same source computes the same answers in both.

#if defined(ZEV_SQLITE_LOADABLE_EXTENSION)
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
