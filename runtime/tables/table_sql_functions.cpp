/*
 * Registers on one connection the case-folding collation first, then the expression collation and
 * functions.
 */
#include "runtime/tables/table_sql_functions.h"

#include "runtime/tables/case_folding_collation.h"
#include "runtime/tables/expression_sql_functions.h"

namespace zev::sqlite {

int registerTableSqlFunctions(sqlite3* db) {
    if (const int registered = registerCaseFoldingCollation(db); registered != SQLITE_OK) {
        return registered;
    }
    return registerExpressionFunctions(db);
}

}  // namespace zev::sqlite
