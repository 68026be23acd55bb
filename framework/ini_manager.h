#pragma once
// The configuration manager: reads and writes the program's settings in an INI file or under a
// registry key, and keeps the list of named setting groups (SECTORS) that the windows use to
// remember their settings.
//
// One instance is shared by all threads; every operation runs under CRITSECT. The group list is
// loaded at Init and saved at Release in the section "Sectors".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "runtime/core/queue.h"
#include "runtime/core/registry_store.h"

namespace zev {

// One setting group: FAMILY, ITEM and TYPE, each at most 100 characters.
struct SectorGroup {
    std::string family;
    std::string item;
    std::string type;

    bool operator==(const SectorGroup&) const = default;
};

class IniManager {
public:
    static constexpr long kIniFile = 0;   // NVTYPE: settings in the INI file FILENAME
    static constexpr long kRegistry = 1;  // NVTYPE: settings under the registry key FILENAME
    static constexpr std::size_t kFileNameChars = 260;
    static constexpr std::size_t kGroupFieldChars = 100;
    static constexpr std::size_t kIniValueChars = 1024;
    // What Fetch answers for an entry that does not exist.
    static constexpr std::string_view kUnknown = "---Unknown---";

    // `registryFile` holds the registry kind's values (see registry_store.h).
    explicit IniManager(std::filesystem::path registryFile = defaultRegistryPath());
    virtual ~IniManager();
    IniManager(const IniManager&) = delete;
    IniManager& operator=(const IniManager&) = delete;

    // `fileName`: the INI file, or the registry path; `kind`: kIniFile or kRegistry; `root`: the
    // registry root key, 0 for the classes root. Loads the group list.
    void Init(std::string_view fileName, long kind = kIniFile, long root = 0);
    // Saves the group list and forgets it; a second Release does nothing.
    std::error_code Release();

    // The entry's value (an INI value is cut at 1024 characters), or `fallback` when missing.
    virtual std::string FetchQuiet(std::string_view section, std::string_view entry,
                                   std::string_view fallback);
    virtual std::error_code UpdateQuiet(std::string_view section, std::string_view entry,
                                        std::string_view value);

    // The entry's value, or kUnknown when it is missing.
    std::string Fetch(std::string_view section, std::string_view entry);
    std::error_code Update(std::string_view section, std::string_view entry,
                           std::string_view value);
    std::error_code DeleteEntry(std::string_view section, std::string_view entry);

    // Stores a list as numbered entries: `name` holds the number of rows, and name_1 ... name_n
    // each hold a row's `fields` (field names of the list's layout) joined with ",".
    // invalid_argument, with nothing written, when a name is not a field of the list.
    std::error_code UpdateList(std::string_view section, std::string_view name, Queue& list,
                               std::span<const std::string_view> fields);
    // Replaces the rows of `list` with what UpdateList stored: each row's values, split at the
    // commas, go into `fields` in order (the last one keeps any further commas); its other
    // fields are cleared.
    std::error_code FetchList(std::string_view section, std::string_view name, Queue& list,
                              std::span<const std::string_view> fields);
    // The groups whose family and item match, ignoring case, and whose type matches (a blank
    // type matches any), in the order they were registered.
    void LoadSectors(std::string_view family, std::string_view item, std::string_view type,
                     std::vector<SectorGroup>& result);

    // The section that holds a group's settings, "family.item$$type"; registers the group in
    // SECTORS when it is new.
    std::string GroupSection(std::string_view family, std::string_view item, std::string_view type);
    // The group a section name stands for, split at the first "." and the "$$" after it.
    static std::optional<SectorGroup> ParseGroupSection(std::string_view section);

protected:
    std::string FILENAME;
    std::vector<SectorGroup> SECTORS;
    long NVTYPE = kIniFile;
    long EXTRADATA = 0;
    // Recursive because the operations call one another (Fetch calls FetchQuiet), as a
    // critical section allows.
    std::recursive_mutex CRITSECT;

private:
    std::string registryKeyPath(std::string_view section) const;
    std::uint32_t registryRoot() const;
    void loadSectors();
    std::error_code saveSectors();

    RegistryStore registry_;
    bool initialised_ = false;
};

}  // namespace zev
