#pragma once
// One value of a column as the local tables store it: NULL, an integer, a real or UTF-8 text.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "runtime/core/value.h"

namespace zev::sqlite {

using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// Binds `value` to parameter `index` (1-based); returns SQLite's result. Text is not copied:
// the value must stay unchanged until the statement is reset (see ResetOnExit).
int bindValue(sqlite3_stmt* statement, int index, const SqlValue& value);
// Binds `values` to parameters first, first + 1, ...; returns SQLite's result. As bindValue,
// the values must outlive the statement's steps.
int bindValues(sqlite3_stmt* statement, const std::vector<SqlValue>& values, int first = 1);
// A value of the program as a parameter: text as it is, whole numbers as integers.
SqlValue sqlValueOf(const Value& value);
// The value of column `column` (0-based) of the row the statement stands on.
SqlValue columnValue(sqlite3_stmt* statement, int column);

}  // namespace zev::sqlite
