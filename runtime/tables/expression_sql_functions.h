#pragma once
// The SQLite side of the filter expressions (runtime/core/expression.h): the collation and the
// functions their compiled WHERE conditions call, and the binding of their parameters.
//
//   ZEV_TEXT                        collation: Windows-1252 byte order, trailing blanks ignored
//   ZEV_UPPER(s)  ZEV_SUB(s, start, length)  ZEV_LEFT(s)  ZEV_LEFT(s, length)
//   ZEV_INSTRING(sub, s, step, start)  ZEV_FORMAT(value, picture)
//   ZEV_COMPARE(a, b)               -1, 0 or 1, comparing a number and a text as filters do
//
// Each computes through runtime/core/expression_functions.h, the code Expression::evaluate()
// runs, so both give the same answer. Arguments are read by their storage class: integers and
// reals as numbers, text as UTF-8 text, NULL as empty text.

#include <sqlite3.h>

#include <string_view>
#include <vector>

#include "runtime/core/value.h"

namespace zev::sqlite {

inline constexpr std::string_view kExpressionTextCollation = "ZEV_TEXT";

// Makes the collation and functions known to `db`; returns SQLite's result.
int registerExpressionFunctions(sqlite3* db);

// Binds Expression::Sql's parameters to parameters 1, 2, ...: texts as text (copied), numbers as
// reals. Returns SQLite's result.
int bindExpressionParameters(sqlite3_stmt* statement, const std::vector<Value>& parameters);

}  // namespace zev::sqlite
