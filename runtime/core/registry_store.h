#pragma once
// The registry, kept per user in an INI file: each key is the section named by its root and
// path ("HKEY_CURRENT_USER\Software\Zev"), each value an entry of it, stored as a string.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "runtime/core/ini_file.h"

namespace zev {

namespace registry_root {
inline constexpr std::uint32_t kClassesRoot = 0x80000000;
inline constexpr std::uint32_t kCurrentUser = 0x80000001;
inline constexpr std::uint32_t kLocalMachine = 0x80000002;
inline constexpr std::uint32_t kUsers = 0x80000003;
inline constexpr std::uint32_t kCurrentConfig = 0x80000005;
}  // namespace registry_root

// "HKEY_CLASSES_ROOT" and so on; root 0 is the classes root. Nothing for an unknown root.
std::optional<std::string_view> registryRootName(std::uint32_t root);

// ~/.config/zev/registry.ini of the user running the program (HOME, else the password entry).
std::filesystem::path defaultRegistryPath();

class RegistryStore {
public:
    explicit RegistryStore(std::filesystem::path file = defaultRegistryPath())
        : file_(std::move(file)) {}

    const std::filesystem::path& path() const { return file_.path(); }

    // Key paths are separated by "\"; the blanks and "\" around one do not count.
    std::optional<std::string> read(std::uint32_t root, std::string_view keyPath,
                                    std::string_view valueName) const;
    // Creates the file and its folders when missing. An empty value deletes the value. An
    // unknown root is refused with std::errc::invalid_argument.
    std::error_code write(std::uint32_t root, std::string_view keyPath, std::string_view valueName,
                          std::string_view value) const;
    std::error_code remove(std::uint32_t root, std::string_view keyPath,
                           std::string_view valueName) const;

private:
    IniFile file_;
};

}  // namespace zev
