#include "runtime/core/file_names.h"

#include <gtest/gtest.h>

#include "testsupport/test_folder.h"

namespace zev {
namespace {

TEST(FileNames, ResolveIgnoringCaseOnlyWhenOneFileMatches) {
    testing::TestFolder folder;
    folder.write("zevrpts.ini", "");
    folder.write("Empresas.TPS", "");
    folder.write("empresas.tps", "");
    folder.write("Año.ini", "");
    struct Case {
        const char* asked;
        const char* resolved;
    };
    const Case cases[] = {
        {"ZEVRPTS.INI", "zevrpts.ini"},    // another case of one file
        {"zevrpts.ini", "zevrpts.ini"},    // exact
        {"EMPRESAS.tps", "EMPRESAS.tps"},  // two candidates: neither is chosen
        {"empresas.tps", "empresas.tps"}, {"AÑO.INI", "Año.ini"},  // accented letters fold too
        {"nuevo.ini", "nuevo.ini"},                                // missing: as asked
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveFileName(folder.path() / c.asked), folder.path() / c.resolved) << c.asked;
    }
    EXPECT_EQ(resolveFileName(folder.path() / "no-such-folder" / "a.ini"),
              folder.path() / "no-such-folder" / "a.ini");
}

}  // namespace
}  // namespace zev
