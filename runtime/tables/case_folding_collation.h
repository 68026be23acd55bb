#pragma once
// The collation of text columns: Windows-1252 order, letters folded to upper case with the
// runtime's one fold (so "peña" and "PEÑA" are the same key), trailing blanks not counting.
//
// Columns hold UTF-8; the collation compares their Windows-1252 forms, which is the order the
// record fields have. Every connection that reads or writes a table file registers it, since
// the file's indexes are built with it.

#include <sqlite3.h>

#include <string_view>

namespace zev::sqlite {

inline constexpr std::string_view kCaseFoldingCollation = "ZEV_NOCASE";

// Three-way comparison of two UTF-8 texts under the collation.
int compareFolded(std::string_view a, std::string_view b);

// Makes the collation known to `db`; returns SQLite's result.
int registerCaseFoldingCollation(sqlite3* db);

}  // namespace zev::sqlite
