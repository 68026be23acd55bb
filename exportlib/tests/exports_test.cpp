// libquexa.so exports its five entry points and nothing else, each found by name as the loader
// finds it, and uses the program's copy of the runtime rather than one of its own.

#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "exportlib/quexa.h"
#include "exportlib/tests/sample_queues.h"
#include "testsupport/command_output.h"
#include "testsupport/library_symbols.h"

namespace zev::testing {
namespace {

// Each entry point's name with the function this test linked.
const std::pair<const char*, void*> kEntryPoints[] = {
    {"Exportar", reinterpret_cast<void*>(&quexa::Exportar)},
    {"ExportarVII", reinterpret_cast<void*>(&quexa::ExportarVII)},
    {"TkRptExport", reinterpret_cast<void*>(&quexa::TkRptExport)},
    {"TkProcExport", reinterpret_cast<void*>(&quexa::TkProcExport)},
    {"PDP", reinterpret_cast<void*>(&quexa::PDP)},
};

// The symbol the loader gives for `address`, and the file that defines it.
std::pair<std::string, std::string> symbolAt(void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_sname == nullptr) {
        return {};
    }
    return {info.dli_sname, info.dli_fname};
}

std::string demangled(const std::string& name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? std::string(text.get()) : name;
}

TEST(QuexaExports, TheLibraryDefinesExactlyItsFiveEntryPoints) {
    std::set<std::string> expected;
    for (const auto& [name, function] : kEntryPoints) {
        const auto [symbol, file] = symbolAt(function);
        EXPECT_TRUE(file.ends_with("/libquexa.so")) << name << " in " << file;
        EXPECT_TRUE(demangled(symbol).starts_with(std::string("zev::quexa::") + name + "("))
            << demangled(symbol);
        expected.insert(symbol);
    }
    ASSERT_EQ(expected.size(), 5u);
    EXPECT_EQ(definedDynamicSymbols(QUEXA_NM, QUEXA_LIBRARY), expected);
}

TEST(QuexaExports, EachEntryPointIsFoundByItsNameAfterDlopen) {
    void* library = dlopen(QUEXA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const auto& [name, function] : kEntryPoints) {
        const std::string symbol = symbolAt(function).first;
        EXPECT_EQ(dlsym(library, symbol.c_str()), function) << name;
        EXPECT_EQ(dlsym(library, name), nullptr) << name << " is a C++ name, not a C one";
    }
    // Called through the name the loader found.
    const auto pageNumbering = reinterpret_cast<decltype(&quexa::PDP)>(
        dlsym(library, symbolAt(kEntryPoints[4].second).first.c_str()));
    ASSERT_NE(pageNumbering, nullptr);
    Queue pages(PageFile::layout());
    EXPECT_EQ(pageNumbering(pages, 0).status, quexa::ExportStatus::NotAvailable);
    EXPECT_EQ(dlclose(library), 0);
}

// One copy of the runtime's state in the program: the library loads the runtime's shared
// library rather than carrying the runtime inside it.
TEST(QuexaExports, TheLibraryLoadsTheSharedRuntime) {
    const CommandResult dynamic =
        runCommand(std::string("'") + QUEXA_READELF + "' -d '" + QUEXA_LIBRARY + "' 2>&1");
    ASSERT_EQ(dynamic.status, 0) << dynamic.output;
    EXPECT_NE(dynamic.output.find("[libruntime-core.so]"), std::string::npos) << dynamic.output;
}

}  // namespace
}  // namespace zev::testing
