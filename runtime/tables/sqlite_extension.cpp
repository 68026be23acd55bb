// The table files' collations and functions as a loadable SQLite extension (libzevsqlite.so),
// so that other SQLite programs can open, check and edit a table file:
//
//   sqlite3 shell   .load /ruta/libzevsqlite
//   Python          conn.enable_load_extension(True); conn.load_extension("/ruta/libzevsqlite")
//
// SQLite looks for the entry point sqlite3_extension_init first, whatever the file is called.
// The library exports nothing else, and reaches SQLite only through the routines the loading
// program passes in (sqlite_api.h), never through a libsqlite3 of its own.

#include "runtime/tables/sqlite_api.h"
#include "runtime/tables/table_sql_functions.h"

SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(
    sqlite3* db, char** errorMessage, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api)
    const int registered = zev::sqlite::registerTableSqlFunctions(db);
    if (registered != SQLITE_OK && errorMessage != nullptr) {
        *errorMessage = sqlite3_mprintf("libzevsqlite: no pudo registrar sus funciones: %s",
                                        sqlite3_errmsg(db));
    }
    return registered;
}
