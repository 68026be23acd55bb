// The INI layer on arbitrary files: the first byte chooses an edit, the rest is the file. After
// the edit, every entry that could be read before, other than the one edited, must read the
// same, and a refused edit must leave the file as it was.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/core/ini_file.h"
#include "runtime/core/ini_names.h"

namespace {

struct Reading {
    std::string section;
    std::string key;
    std::string value;
};

// One folder for the whole run, removed when the fuzzer exits normally.
class Scratch {
public:
    Scratch() {
        const char* root = std::getenv("ZEV_TEST_TMP");
        const std::filesystem::path base = root ? root : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(base);
        std::string pattern = (base / "ini-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::filesystem::path file() const { return folder_ / "fuzz.ini"; }

private:
    std::filesystem::path folder_;
};

const Scratch& scratch() {
    static const Scratch instance;
    return instance;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Reading> everyEntry(const zev::IniFile& ini) {
    std::vector<Reading> readings;
    for (const auto& section : ini.sections()) {
        for (auto& entry : ini.entries(section)) {
            readings.push_back({section, std::move(entry.key), std::move(entry.value)});
        }
    }
    return readings;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned choice = data[0];
    const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto path = scratch().file();
    writeBytes(path, content);
    const zev::IniFile ini(path);
    const auto before = everyEntry(ini);

    // An existing entry or a new one; a write or a removal.
    const bool existing = !before.empty() && (choice & 1u) != 0;
    const Reading target = existing
                               ? before[(choice >> 2) % before.size()]
                               : Reading{before.empty() ? "Nueva" : before[0].section, "fuzz", ""};
    const bool removal = (choice & 2u) != 0;
    const std::string value = "a, \"b\" =c;";
    const auto error = removal ? ini.remove(target.section, target.key)
                               : ini.write(target.section, target.key, value);

    if (error) {
        check(readBytes(path) == content);
        return 0;
    }
    const auto edited = ini.read(target.section, target.key);
    check(removal ? !edited.has_value() : edited == value);
    for (const auto& reading : before) {
        const bool isTarget = zev::sameNameIgnoringCase(reading.section, target.section) &&
                              zev::sameNameIgnoringCase(reading.key, target.key);
        check(isTarget || ini.read(reading.section, reading.key) == reading.value);
    }
    return 0;
}
