#pragma once
// A record buffer as the values of its table's columns, and back.
//
// Text fields are stored as UTF-8 without trailing blanks; integer fields (bytes, shorts,
// longs, dates, times) as integers; reals as reals; memos as text. A field whose null flag is
// set is stored as NULL, except key components: keys order and compare real values, so a null
// key component is stored as its empty value (blanks or zero) and reads back as not null.

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/record.h"
#include "runtime/tables/sql_value.h"

namespace zev::sqlite {

// The value field `field` stores, ignoring its null flag.
SqlValue fieldValue(const RecordRef& record, std::size_t field);

// Writes the values of every field, then of every memo (the order of the table's columns), into
// the record (NULL sets the null flag).
void loadRecord(const RecordRef& record, const std::vector<SqlValue>& values);

// A record's stored values bound to a write's parameters (every field, then every memo),
// without a copy where none is needed: integers and reals as such; text without its trailing
// blanks straight from the record when it is ASCII (the same bytes in UTF-8), converted into the
// binder's own buffer when it is not; a blank field as empty text; memos straight from the
// record. SQLite is told the bound bytes stay put (SQLITE_STATIC), so the statement must be
// stepped and reset before the record or the binder change. One binder serves one driver.
class RecordBinder {
public:
    explicit RecordBinder(const RecordLayout& layout);

    // Binds every field, then every memo, to parameters 1, 2, ...; returns SQLite's result.
    // `inKey[i]` tells whether field i is a component of some key.
    int bind(sqlite3_stmt* statement, const RecordRef& record, const std::vector<bool>& inKey);
    // Field `field` as the last bind stored it, into `value` (its text storage reused).
    void copyField(std::size_t field, SqlValue& value) const;

private:
    struct Bound {
        enum class Kind : std::uint8_t { Null, Integer, Real, Text } kind = Kind::Null;
        bool converted = false;  // text in converted_ from `start`, else in the record
        std::int64_t integer = 0;
        double real = 0;
        const char* text = nullptr;
        std::size_t start = 0;
        std::size_t size = 0;
    };
    std::string_view textOf(const Bound& bound) const;

    std::vector<Bound> fields_;
    // UTF-8 of the bound text that is not ASCII; reserved for the longest conversion of every
    // text field at once, so binding allocates nothing.
    std::string converted_;
};

}  // namespace zev::sqlite
