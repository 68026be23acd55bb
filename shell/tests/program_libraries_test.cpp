// The program as delivered loads the export library at start, beside the runtime's shared
// libraries it shares with it.

#include <gtest/gtest.h>

#include <string>

#include "testsupport/command_output.h"

namespace zev {
namespace {

TEST(ProgramLibraries, TheProgramLoadsTheExportLibraryAndTheSharedRuntime) {
    const std::string command = std::string("'") + ZEV_READELF + "' -d '" + ZEV_PROGRAM + "'";
    const testing::CommandResult dynamic = testing::runCommand(command + " 2>&1");
    ASSERT_EQ(dynamic.status, 0) << command << "\n" << dynamic.output;
    for (const char* library : {"[libquexa.so]", "[libruntime-core.so]"}) {
        EXPECT_NE(dynamic.output.find(library), std::string::npos) << library << "\n"
                                                                   << dynamic.output;
    }
}

}  // namespace
}  // namespace zev
