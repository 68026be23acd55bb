#pragma once
// A record buffer as the text of its table's columns on the server, and back.
//
// Text fields go as UTF-8 without trailing blanks (a NUL byte ends them, as the server's text
// holds none); integer fields (bytes, shorts, longs, dates, times) and reals as their decimal
// text; memos as text. A field whose null flag is set goes as NULL, except key components: keys
// order and compare real values, so a null component goes as its empty value (blanks or zero)
// and reads back as not null.

#include <libpq-fe.h>

#include <vector>

#include "runtime/core/record.h"
#include "runtime/remote/pg_connection.h"

namespace zev::remote {

// The text of field `field`, ignoring its null flag.
Param fieldParam(const RecordRef& record, std::size_t field);

// The values of every field, then of every memo, in the order of the table's columns.
// `inKey[i]` tells whether field i is a component of some key.
Params storedParams(const RecordRef& record, const std::vector<bool>& inKey);

// The values of `count` columns of row `row` of a result, from column `first`.
Params rowValues(const PGresult* result, int row, int first, int count);

// Writes values in the order storedParams gives back into the record (NULL sets the null flag).
void loadRecord(const RecordRef& record, const Params& values);

}  // namespace zev::remote
