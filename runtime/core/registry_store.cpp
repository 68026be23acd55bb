/*
 * Stores the registry in an IniFile. Every root and key path become one section name, found
 * through sectionOf(), and each value name becomes an entry of that section. An unknown root makes
 * the section lookup fail, which reads report as no value and writes and removals as
 * invalid_argument. The default file lives under HOME, then under the password entry's home, then
 * under the temporary directory.
 */
#include "runtime/core/registry_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace zev {
namespace {

// The section of a key: root name, "\", key path.
std::optional<std::string> sectionOf(std::uint32_t root, std::string_view keyPath) {
    // An unknown root ends the lookup here, before the key path is looked at.
    const auto rootName = registryRootName(root);
    if (!rootName) {
        return std::nullopt;
    }
    const auto first = keyPath.find_first_not_of(" \\");
    if (first == std::string_view::npos) {
        return std::string(*rootName);
    }
    const auto last = keyPath.find_last_not_of(" \\");
    return std::string(*rootName) + "\\" + std::string(keyPath.substr(first, last - first + 1));
}

std::filesystem::path homeFolder() {
    // An empty HOME is treated like an unset one.
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r puts the entry's strings into this buffer, and the path is built from pw_dir
    // while the buffer still lives. If the call fails or finds no entry, the temporary directory
    // is used instead.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr) {
        return found->pw_dir;
    }
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::optional<std::string_view> registryRootName(std::uint32_t root) {
    switch (root) {
        // Root 0 shares its section name with the classes root.
        case 0:
        case registry_root::kClassesRoot:
            return "HKEY_CLASSES_ROOT";
        case registry_root::kCurrentUser:
            return "HKEY_CURRENT_USER";
        case registry_root::kLocalMachine:
            return "HKEY_LOCAL_MACHINE";
        case registry_root::kUsers:
            return "HKEY_USERS";
        case registry_root::kCurrentConfig:
            return "HKEY_CURRENT_CONFIG";
        default:
            return std::nullopt;
    }
}

std::filesystem::path defaultRegistryPath() {
    return homeFolder() / ".config" / "zev" / "registry.ini";
}

std::optional<std::string> RegistryStore::read(std::uint32_t root, std::string_view keyPath,
                                               std::string_view valueName) const {
    const auto section = sectionOf(root, keyPath);
    // A bad root looks the same to the caller as a missing value.
    return section ? file_.read(*section, valueName) : std::nullopt;
}

std::error_code RegistryStore::write(std::uint32_t root, std::string_view keyPath,
                                     std::string_view valueName, std::string_view value) const {
    // The empty-value check comes before the root check, but remove() still refuses an unknown
    // root.
    if (value.empty()) {
        return remove(root, keyPath, valueName);
    }
    const auto section = sectionOf(root, keyPath);
    if (!section) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    std::error_code error;
    // A bare file name has no parent folder to create; create_directories succeeds when the
    // folders already exist.
    if (path().has_parent_path()) {
        std::filesystem::create_directories(path().parent_path(), error);
    }
    // A folder error is returned without the file ever being touched.
    return error ? error : file_.write(*section, valueName, value);
}

std::error_code RegistryStore::remove(std::uint32_t root, std::string_view keyPath,
                                      std::string_view valueName) const {
    const auto section = sectionOf(root, keyPath);
    if (!section) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return file_.remove(*section, valueName);
}

}  // namespace zev
