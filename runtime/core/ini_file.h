#pragma once
// An INI file on disk, read afresh on every call (other programs may edit it; the files are
// small). The meaning of its lines is described in ini_text.h.
//
// Strings are UTF-8. A file whose bytes are not valid UTF-8 was written in Windows-1252 and is
// read as such; a write stores the whole file as UTF-8. A missing file reads as empty. Writes
// replace the file at once (see file_replace.h), change only the line they concern and take
// turns with the other writers of the same file in this process.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "runtime/core/file_names.h"
#include "runtime/core/ini_text.h"

namespace zev {

class IniFile {
public:
    // A file that exists under another case of its name ("ZEVRPTS.INI" as "zevrpts.ini") is
    // that file; a missing one is created with the name as given.
    explicit IniFile(const std::filesystem::path& path) : path_(resolveFileName(path)) {}

    const std::filesystem::path& path() const { return path_; }

    std::optional<std::string> read(std::string_view section, std::string_view key) const;
    std::string read(std::string_view section, std::string_view key,
                     std::string_view fallback) const;
    std::vector<std::string> sections() const;
    std::vector<IniEntry> entries(std::string_view section) const;

    // Creates the file when missing; its folder must exist. A section, key or value that could
    // not be read back as written (see IniText::canStore) or that is not UTF-8 is refused with
    // std::errc::invalid_argument and the file is left alone, as it is when it cannot be read.
    std::error_code write(std::string_view section, std::string_view key,
                          std::string_view value) const;
    // Removing an entry that does not exist succeeds without touching the file.
    std::error_code remove(std::string_view section, std::string_view key) const;

private:
    std::error_code load(IniText& text) const;

    std::filesystem::path path_;
};

}  // namespace zev
