/*
 * Moves values between SqlValue and SQLite: binding them as statement parameters, reading them
 * from result columns, and converting the program's own values, with whole numbers kept as
 * integers.
 */
#include "runtime/tables/sql_value.h"

#include <cmath>

namespace zev::sqlite {

int bindValue(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return sqlite3_bind_int64(statement, index, *integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return sqlite3_bind_double(statement, index, *real);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        // The explicit size binds exactly the string's bytes, with no terminator needed;
        // SQLITE_STATIC hands SQLite the string's own storage.
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    }
    return sqlite3_bind_null(statement, index);
}

int bindValues(sqlite3_stmt* statement, const std::vector<SqlValue>& values, int first) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int result = bindValue(statement, first + static_cast<int>(i), values[i]);
        // Stops at the first failure, leaving the earlier parameters bound.
        if (result != SQLITE_OK) {
            return result;
        }
    }
    return SQLITE_OK;
}

SqlValue sqlValueOf(const Value& value) {
    if (value.isText()) {
        return value.asText();
    }
    const double number = value.asNumber();
    // Below 9e15 every whole double is an exact integer, so 42.0 becomes 42, while 2.5, 1e16, NaN
    // and infinities stay reals.
    const bool whole = std::trunc(number) == number && std::abs(number) < 9.0e15;
    return whole ? SqlValue{static_cast<std::int64_t>(number)} : SqlValue{number};
}

SqlValue columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(statement, column);
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_NULL:
            return std::monostate{};
        default: {
            // Text and blobs both come back as text. The byte count is asked for after the text so
            // that it matches the converted value.
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
            return std::string(text != nullptr ? text : "", size);
        }
    }
}

}  // namespace zev::sqlite
