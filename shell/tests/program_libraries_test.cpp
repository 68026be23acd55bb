// The program as delivered loads the export library at start, beside the runtime's shared
// libraries it shares with it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zev {
namespace {

TEST(ProgramLibraries, TheProgramLoadsTheExportLibraryAndTheSharedRuntime) {
    const std::string command = std::string("'") + ZEV_READELF + "' -d '" + ZEV_PROGRAM + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::string dynamic;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        dynamic.append(chunk, n);
    }
    ASSERT_EQ(pclose(pipe), 0) << dynamic;
    for (const char* library : {"[libquexa.so]", "[libruntime-core.so]"}) {
        EXPECT_NE(dynamic.find(library), std::string::npos) << library << "\n" << dynamic;
    }
}

}  // namespace
}  // namespace zev
