// Runs the support staff's tool as they would, on a folder of real table files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dictionary/tables/lookups.h"
#include "runtime/core/record.h"
#include "runtime/tables/local_tables.h"
#include "testsupport/command_output.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

// Merges stderr into the captured output with 2>&1, so error and usage messages can be matched;
// empty arguments run the tool with no arguments at all.
testing::CommandResult runTool(const std::string& arguments) {
    return testing::runCommand(std::string(ZEV_TABLE_TOOL) + " " + arguments + " 2>&1");
}

TEST(TableTool, CountsDumpsChecksAndRefusesBadFiles) {
    testing::TestFolder folder;
    {
        // Creates a real Giro table in the folder with two records that share CODIGO 1 but differ
        // in GIRO.
        RecordBuffer<GiroRecord> giro;
        auto table = makeLocalTable(giroTable(), giro.ref(), folder.path());
        ASSERT_EQ(table->create(), 0);
        ASSERT_EQ(table->open(kOpenShared), 0);
        for (const char* name : {"OBRAS VIALES", "INFORMÁTICA"}) {
            giro->CODIGO = "1";
            giro->GIRO = name;
            ASSERT_EQ(table->add(), 0);
        }
        // Closed before any tool run, so the tool opens a table this process no longer holds.
        table->close();
    }
    // Plain text under a table file name, so opening it must fail.
    folder.write("Pais.tps", "no es una tabla, es texto");
    const std::string at = folder.path().string();
    // The SQLite extension other programs load is built beside the tool, which tells its path.
    const auto extension = std::filesystem::path(ZEV_TABLE_TOOL).parent_path() / "libzevsqlite";
    EXPECT_TRUE(std::filesystem::exists(extension.string() + ".so"));

    struct Case {
        std::string arguments;
        int status;
        std::string contains;
    };
    // Status 0 means success, 1 a table that could not be opened, and 2 an unknown table, unknown
    // command or missing arguments; the usage text names the extension's load path.
    const Case cases[] = {
        {at + " contar giro", 0, "2\n"},
        {at + " volcar Giro", 0, "CODIGO=1\tGIRO=INFORMÁTICA\n"},
        {at + " verificar Giro", 0, "Giro: correcta, 2 registros, 2 claves"},
        {at + " reconstruir Giro", 0, "claves reconstruidas"},
        {at + " verificar Pais", 1, "Pais (Pais.TPS): no pudo abrirse. Error 90"},
        {at + " contar Nada", 2, "no hay una tabla Nada"},
        {at + " borrar Giro", 2, "uso: zev-tablas"},
        {"", 2, ".load " + extension.string() + ")\n"},
    };
    for (const auto& c : cases) {
        const testing::CommandResult run = runTool(c.arguments);
        // On failure, prints the arguments and the tool's full output.
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.contains), std::string::npos) << c.arguments << "\n"
                                                                  << run.output;
    }
    // Checking the unreadable file must not rewrite it.
    EXPECT_EQ(folder.read("Pais.tps"), "no es una tabla, es texto");  // left untouched
}

}  // namespace
}  // namespace zev
