#pragma once
// A record buffer as the values of its table's columns, and back.
//
// Text fields are stored as UTF-8 without trailing blanks; integer fields (bytes, shorts,
// longs, dates, times) as integers; reals as reals; memos as text. A field whose null flag is
// set is stored as NULL, except key components: keys order and compare real values, so a null
// key component is stored as its empty value (blanks or zero) and reads back as not null.

#include <vector>

#include "runtime/core/record.h"
#include "runtime/tables/sql_value.h"

namespace zev::sqlite {

// The value field `field` stores, ignoring its null flag.
SqlValue fieldValue(const RecordRef& record, std::size_t field);

// The values of every field, then of every memo, in the order of the table's columns.
// `inKey[i]` tells whether field i is a component of some key.
std::vector<SqlValue> storedValues(const RecordRef& record, const std::vector<bool>& inKey);

// Writes values in that same order back into the record (NULL sets the null flag).
void loadRecord(const RecordRef& record, const std::vector<SqlValue>& values);

}  // namespace zev::sqlite
