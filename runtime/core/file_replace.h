#pragma once
// Whole-file reads and crash-safe whole-file replacement: of small files that other programs
// may also edit (the INI files), and of a file by a copy of another (the attachments).

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

namespace zev {

// Reads the whole file into `bytes`. A file that does not exist reads as empty without error;
// any other failure (a folder, no permission, an I/O error) is returned.
std::error_code readWholeFile(const std::filesystem::path& path, std::string& bytes);

// Replaces the file's contents with `bytes`, creating the file when missing (its folder must
// exist): the bytes go to a temporary file in the same folder, reach the disk, and then take the
// file's place, so a crash leaves either the old or the new contents, never half of them. An
// existing file keeps its permissions; a symbolic link keeps pointing at the replaced file. A
// path without a file name (empty, or ending in "/") is refused with std::errc::invalid_argument.
std::error_code replaceWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Makes `target` a copy of `source` in the same crash-safe way: the copy is streamed into a
// temporary file beside `target`, reaches the disk, and then takes its place. When anything
// fails (the source cannot be read, the folder refuses the new file, the disk is full) the error
// is returned, the temporary file is gone and an existing `target` is as it was. A `source` that
// is not a regular file is refused (a folder with std::errc::is_a_directory).
std::error_code replaceFileWithCopy(const std::filesystem::path& source,
                                    const std::filesystem::path& target);

// The process-wide mutex of one file, for read-modify-write sequences: threads that write
// different parts of the same file must take turns or one of them would lose its change.
std::mutex& fileMutex(const std::filesystem::path& path);

}  // namespace zev
