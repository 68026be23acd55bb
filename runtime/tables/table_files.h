#pragma once
// Whole-file operations on local table files, by path (names resolved ignoring case).

#include <filesystem>

namespace zev {

// Copies a table file page by page through SQLite's backup, so the copy is consistent even
// while other connections write to the original (their momentary locks are waited out up to
// 10 seconds); an existing `to` is replaced. Returns a runtime code (2 when `from` is missing).
int copyTableFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Deletes a table file and any journal or side file left beside it (the table must be closed).
// Returns a runtime code (2 when missing, 5 when the file system refuses).
int deleteTableFile(const std::filesystem::path& path);

}  // namespace zev
