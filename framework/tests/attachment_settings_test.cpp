/*
 * Tests how the attachment folder and program are read from zev.INI, and how a field's stored text
 * is turned back into a file path.
 */
#include "framework/attachment_settings.h"

#include <gtest/gtest.h>

#include "testsupport/test_folder.h"

namespace zev {
namespace {

namespace fs = std::filesystem;

// With no entries, the folder ends in ZEV/Adjuntos and the program is ftpmulti. Once Update writes
// both keys, their values are read back.
TEST(AttachmentSettingsTest, TheFolderAndProgramOfZevIniOrTheirDefaults) {
    testing::TestFolder folder;
    IniManager configuration;
    configuration.Init((folder.path() / "zev.INI").string());
    const AttachmentSettings defaults = attachmentSettings(configuration);
    EXPECT_EQ(defaults.folder.filename(), "Adjuntos");
    EXPECT_EQ(defaults.folder.parent_path().filename(), "ZEV");
    EXPECT_EQ(defaults.program, "ftpmulti");

    // Update returns false when it succeeds. The folder is written with a backslash yet compares
    // equal to the path built with slashes.
    ASSERT_FALSE(
        configuration.Update("Adjuntos", "Carpeta", (folder.path() / "ZEV\\Adjuntos").string()));
    ASSERT_FALSE(configuration.Update("Adjuntos", "Programa", "subir"));
    const AttachmentSettings set = attachmentSettings(configuration);
    EXPECT_EQ(set.folder, folder.path() / "ZEV" / "Adjuntos");  // either separator
    EXPECT_EQ(set.program, "subir");
    configuration.Release();
}

TEST(AttachmentSettingsTest, TheCanonicalTextOfAFieldNamesAFileInTheAttachmentFolder) {
    const fs::path folder = "/datos/adjuntos";
    struct Case {
        const char* stored;
        fs::path file;
    };
    const Case cases[] = {
        {"C:\\ZEV\\Adjuntos\\21-bps.PDF", folder / "21-bps.PDF"},
        {"c:\\zev\\adjuntos\\21-logo.jpg     ", folder / "21-logo.jpg"},  // blank padded
        {"C:/ZEV/Adjuntos/21-RTBIM-    3.pdf", folder / "21-RTBIM-    3.pdf"},
        {"/home/ana/plano.pdf", "/home/ana/plano.pdf"},  // chosen before attachments were copied
        {"C:\\ZEV\\Adjuntos\\", "C:\\ZEV\\Adjuntos\\"},  // names no file
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(attachmentFile(c.stored, folder), c.file) << c.stored;
    }
}

}  // namespace
}  // namespace zev
