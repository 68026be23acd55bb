// Every window layout of the program reads, and every field a control shows is a field of the
// dictionary or a global: a layout mistake is found here, never by a user opening the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/globals.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> layoutFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(ZEV_SOURCE_DIR)) {
        const fs::path& path = entry.path();
        if (path.extension() == ".layout" && path.parent_path().filename() == "windows" &&
            path.string().find("/build/") == std::string::npos) {
            files.push_back(path);
        }
    }
    return files;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A layout file is named after the procedure that opens its window, without the ":" a procedure
// name may hold ("Empresas:Elegir" opens EmpresasElegir.layout), since the file's name is also
// the name of the layout in the program.
std::string layoutFileStem(std::string procedure) {
    std::erase(procedure, ':');
    return procedure;
}

// A table field ("EMP:RUT"), a memo, or a global ("G:RUT", or a thread's own "G:OTROS"). A
// procedure's own values (L:) are bound by the procedure itself and read by its tests.
bool isKnownField(const std::string& name) {
    const std::size_t colon = name.find(':');
    const std::string prefix = name.substr(0, colon);
    if (prefix == "L") {
        return true;
    }
    if (prefix == "G") {
        return GlobalValues::ref().layout().fieldIndex(name).has_value() ||
               CompanyTypeFlags::ref().layout().fieldIndex(name).has_value();
    }
    for (const auto& entry : dictionaryTables()) {
        const RecordLayout& layout = entry.table.layout();
        if (layout.prefix() == prefix) {
            return layout.fieldIndex(name).has_value() || layout.memoIndex(name).has_value();
        }
    }
    return false;
}

TEST(WindowLayoutsTest, EveryLayoutReadsAndShowsKnownFields) {
    const auto files = layoutFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::string error;
        const auto window = readWindowLayout(contents(file), &error);
        EXPECT_TRUE(window) << file << ": " << error;
        if (!window) {
            continue;
        }
        EXPECT_EQ(file.stem().string(), layoutFileStem(window->procedure))
            << file << ": a layout is named after the procedure that opens its window";
        for (const auto& control : window->controls) {
            EXPECT_TRUE(control.use.empty() || isKnownField(control.use))
                << file << ": " << control.name << " shows " << control.use
                << ", which no table or global has";
        }
    }
}

}  // namespace
}  // namespace zev
