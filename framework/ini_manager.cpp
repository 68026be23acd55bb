/*
 * Stores settings either in an INI file or through a registry store, as NVTYPE chooses at Init,
 * and keeps SECTORS, the list of setting groups, which Init loads and Release writes back as a
 * count entry and numbered "FAMILY,ITEM,TYPE" rows. Every public operation takes the recursive
 * CRITSECT, so Fetch, Update, the list calls and the group saving can call FetchQuiet and
 * UpdateQuiet while already holding it. Lists use the same shape: a count entry plus one
 * comma-joined entry per row. Group names are cut to 100 characters and stripped of trailing
 * blanks before they are compared or stored.
 */
#include "framework/ini_manager.h"

#include <charconv>

#include "runtime/core/ini_file.h"
#include "runtime/core/ini_names.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

constexpr std::string_view kSectorsSection = "Sectors";
constexpr std::string_view kSectorsCount = "__Dont_Touch_Me__";
constexpr std::string_view kGroupSeparator = ".";
constexpr std::string_view kTypeSeparator = "$$";
constexpr std::uint32_t kClassesRoot = 0x80000000;

std::string sectorsRowEntry(std::size_t row) {
    return std::string(kSectorsCount) + "_" + std::to_string(row);
}

// A group field as the 100-character member holds it: cut, without trailing blanks.
std::string groupField(std::string_view value) {
    // Cutting comes first, so blanks left at the end of the cut are stripped as well.
    return std::string(text::clip(text::firstChars(value, IniManager::kGroupFieldChars)));
}

SectorGroup makeGroup(std::string_view family, std::string_view item, std::string_view type) {
    return {groupField(family), groupField(item), groupField(type)};
}

// The text before the next comma; takes it and the comma off `rest`.
std::string_view takeField(std::string_view& rest) {
    // For "a,b" the field is "a" and rest becomes "b"; with no comma the whole text is the field
    // and rest becomes empty.
    const auto comma = rest.find(',');
    const auto field = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    return field;
}

// A stored row, "FAMILY,ITEM,TYPE"; the type keeps any further commas.
SectorGroup parseSectorsRow(std::string_view row) {
    const auto family = takeField(row);
    const auto item = takeField(row);
    return makeGroup(family, item, row);
}

std::size_t parseCount(std::string_view text) {
    // Blanks around the digits are allowed; an empty text, any other character, a sign or a value
    // too large for size_t all count as zero, so " 12 " gives 12 while "12x" and "-1" give 0.
    text = text::clip(text::clipLeft(text));
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    return error == std::errc{} && end == text.data() + text.size() ? count : 0;
}

std::string listRowEntry(std::string_view name, std::size_t row) {
    return std::string(name) + "_" + std::to_string(row);
}

// The field numbers of `names` in the list's layout, or nullopt when one is not a field.
std::optional<std::vector<std::size_t>> listFields(const Queue& list,
                                                   std::span<const std::string_view> names) {
    std::vector<std::size_t> fields;
    for (const auto name : names) {
        const auto index = list.layout().fieldIndex(name);
        if (!index) {
            return std::nullopt;
        }
        fields.push_back(*index);
    }
    return fields;
}

bool sameGroup(const SectorGroup& a, const SectorGroup& b) {
    return sameNameIgnoringCase(a.family, b.family) && sameNameIgnoringCase(a.item, b.item) &&
           sameNameIgnoringCase(a.type, b.type);
}

}  // namespace

IniManager::IniManager(std::filesystem::path registryFile) : registry_(std::move(registryFile)) {}

IniManager::~IniManager() = default;

void IniManager::Init(std::string_view fileName, long kind, long root) {
    std::lock_guard lock(CRITSECT);
    // Trailing blanks are clipped before the name is cut to kFileNameChars characters.
    FILENAME = std::string(text::firstChars(text::clip(fileName), kFileNameChars));
    NVTYPE = kind;
    // A zero root is replaced by kClassesRoot, the classes root that the header names for root 0.
    EXTRADATA = root == 0 ? static_cast<long>(kClassesRoot) : root;
    // FILENAME, NVTYPE and EXTRADATA must be set first, because loadSectors reads the group list
    // through FetchQuiet.
    loadSectors();
    initialised_ = true;
}

std::error_code IniManager::Release() {
    std::lock_guard lock(CRITSECT);
    if (!initialised_) {
        return {};
    }
    // The flag is cleared before saving, so even a Release whose save fails is done, and a second
    // call returns no error.
    initialised_ = false;
    const auto error = saveSectors();
    SECTORS.clear();
    return error;
}

std::string IniManager::FetchQuiet(std::string_view section, std::string_view entry,
                                   std::string_view fallback) {
    std::lock_guard lock(CRITSECT);
    if (NVTYPE == kRegistry) {
        const auto value = registry_.read(registryRoot(), registryKeyPath(section), entry);
        return value ? *value : std::string(fallback);
    }
    const auto value = IniFile(FILENAME).read(section, entry);
    // Only INI values are cut to kIniValueChars; registry values come back whole.
    return value ? std::string(text::firstChars(*value, kIniValueChars)) : std::string(fallback);
}

std::error_code IniManager::UpdateQuiet(std::string_view section, std::string_view entry,
                                        std::string_view value) {
    std::lock_guard lock(CRITSECT);
    if (NVTYPE == kRegistry) {
        return registry_.write(registryRoot(), registryKeyPath(section), entry, value);
    }
    return IniFile(FILENAME).write(section, entry, value);
}

std::string IniManager::Fetch(std::string_view section, std::string_view entry) {
    std::lock_guard lock(CRITSECT);
    return FetchQuiet(section, entry, kUnknown);
}

std::error_code IniManager::Update(std::string_view section, std::string_view entry,
                                   std::string_view value) {
    std::lock_guard lock(CRITSECT);
    return UpdateQuiet(section, entry, value);
}

std::error_code IniManager::DeleteEntry(std::string_view section, std::string_view entry) {
    std::lock_guard lock(CRITSECT);
    if (NVTYPE == kRegistry) {
        return registry_.remove(registryRoot(), registryKeyPath(section), entry);
    }
    return IniFile(FILENAME).remove(section, entry);
}

std::error_code IniManager::UpdateList(std::string_view section, std::string_view name, Queue& list,
                                       std::span<const std::string_view> fields) {
    const auto columns = listFields(list, fields);
    if (!columns) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    std::lock_guard lock(CRITSECT);
    // The count is written first and a failing row stops the loop, leaving the new count and the
    // rows before it written. Two rows under "Cols" write Cols=2, Cols_1 and Cols_2.
    if (auto error = UpdateQuiet(section, name, std::to_string(list.size()))) {
        return error;
    }
    for (std::size_t row = 0; row < list.size(); ++row) {
        std::string value;
        for (std::size_t i = 0; i < columns->size(); ++i) {
            // Values are joined without escaping, and FetchList splits at every comma except those
            // in the last field.
            value += (i == 0 ? "" : ",") + list.row(row).read((*columns)[i]).asText();
        }
        if (auto error = UpdateQuiet(section, listRowEntry(name, row + 1), value)) {
            return error;
        }
    }
    return {};
}

std::error_code IniManager::FetchList(std::string_view section, std::string_view name, Queue& list,
                                      std::span<const std::string_view> fields) {
    const auto columns = listFields(list, fields);
    if (!columns) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    std::lock_guard lock(CRITSECT);
    // The list is emptied even when nothing is stored, and a missing count reads as "0", so it
    // then stays empty.
    list.clear();
    const std::size_t count = parseCount(FetchQuiet(section, name, "0"));
    // A zeroed buffer the size of the layout gives each new row its starting bytes before
    // clearRecord resets its fields.
    const std::string blank(list.layout().size(), '\0');
    for (std::size_t row = 1; row <= count; ++row) {
        const std::string stored = FetchQuiet(section, listRowEntry(name, row), kUnknown);
        if (stored == kUnknown) {
            break;  // a count larger than the rows stored reads the rows that are there
        }
        list.add(blank.data());
        const RecordRef added = list.row(list.size() - 1);
        clearRecord(added);
        std::string_view rest = stored;
        for (std::size_t i = 0; i < columns->size(); ++i) {
            // With fields A and B, the row "x,y,z" puts x in A and "y,z" in B; a row with fewer
            // values than fields leaves the later fields empty.
            const bool last = i + 1 == columns->size();
            added.write((*columns)[i], Value::text(std::string(last ? rest : takeField(rest))));
        }
    }
    return {};
}

void IniManager::LoadSectors(std::string_view family, std::string_view item, std::string_view type,
                             std::vector<SectorGroup>& result) {
    std::lock_guard lock(CRITSECT);
    // The wanted group is cut and clipped like the stored ones, so a family of "Form  " finds a
    // group registered as "Form".
    const SectorGroup wanted = makeGroup(family, item, type);
    result.clear();
    for (const auto& group : SECTORS) {
        if (sameNameIgnoringCase(group.family, wanted.family) &&
            sameNameIgnoringCase(group.item, wanted.item) &&
            (wanted.type.empty() || sameNameIgnoringCase(group.type, wanted.type))) {
            result.push_back(group);
        }
    }
}

std::string IniManager::GroupSection(std::string_view family, std::string_view item,
                                     std::string_view type) {
    std::lock_guard lock(CRITSECT);
    const SectorGroup group = makeGroup(family, item, type);
    // A group equal to an existing one, ignoring case, is not added again, but the returned
    // section is built from the name as given, not from the stored spelling.
    bool known = false;
    for (const auto& existing : SECTORS) {
        known = known || sameGroup(existing, group);
    }
    if (!known) {
        SECTORS.push_back(group);
    }
    // Family "Main", item "Grid" and type "Cols" give "Main.Grid$$Cols".
    return group.family + std::string(kGroupSeparator) + group.item + std::string(kTypeSeparator) +
           group.type;
}

std::optional<SectorGroup> IniManager::ParseGroupSection(std::string_view section) {
    // For "Main.Grid$$Cols" the dot is at 4 and "$$" is searched from 5 and found at 9, giving
    // Main, Grid and Cols. A family never holds a dot, and no dot or no "$$" after it gives
    // nullopt.
    const auto dot = section.find(kGroupSeparator);
    const auto dollars =
        dot == std::string_view::npos ? dot : section.find(kTypeSeparator, dot + 1);
    if (dollars == std::string_view::npos) {
        return std::nullopt;
    }
    return makeGroup(section.substr(0, dot), section.substr(dot + 1, dollars - dot - 1),
                     section.substr(dollars + kTypeSeparator.size()));
}

std::string IniManager::registryKeyPath(std::string_view section) const {
    // With FILENAME "App" the key path is "App\Main.Grid$$Cols"; an empty FILENAME uses the
    // section alone.
    return FILENAME.empty() ? std::string(section) : FILENAME + "\\" + std::string(section);
}

std::uint32_t IniManager::registryRoot() const {
    // The root arrives as a 32-bit handle value, whether it was written signed or unsigned.
    return static_cast<std::uint32_t>(EXTRADATA);
}

void IniManager::loadSectors() {
    SECTORS.clear();
    const std::size_t count = parseCount(FetchQuiet(kSectorsSection, kSectorsCount, "0"));
    // A count larger than the rows stored reads the rows that are there.
    for (std::size_t row = 1; row <= count; ++row) {
        const auto value = FetchQuiet(kSectorsSection, sectorsRowEntry(row), kUnknown);
        if (value == kUnknown) {
            break;
        }
        SECTORS.push_back(parseSectorsRow(value));
    }
}

std::error_code IniManager::saveSectors() {
    // Rows left from an earlier, longer list are not removed, but loadSectors reads only as many
    // rows as this count says.
    if (auto error = UpdateQuiet(kSectorsSection, kSectorsCount, std::to_string(SECTORS.size()))) {
        return error;
    }
    for (std::size_t row = 1; row <= SECTORS.size(); ++row) {
        const auto& group = SECTORS[row - 1];
        // parseSectorsRow splits off the first two fields and keeps the rest, commas included, as
        // the type.
        const auto value = group.family + "," + group.item + "," + group.type;
        if (auto error = UpdateQuiet(kSectorsSection, sectorsRowEntry(row), value)) {
            return error;
        }
    }
    return {};
}

}  // namespace zev
