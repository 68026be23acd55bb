/*
 * Checks FileSelector against a headless desktop that records every file dialog it shows and
 * returns queued answers. Init sets the defaults, AddMask builds the mask string, and Ask shows a
 * dialog with the selector's title, folder and filters and returns the chosen path, or on cancel
 * the default name or an empty string. The fixture installs the desktop for each test and keeps
 * the process's current folder from leaking out of it.
 */
#include "framework/file_selector.h"

#include <gtest/gtest.h>

#include "runtime/core/current_folder.h"
#include "runtime/ui/headless_desktop.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

class FileSelectorTest : public ::testing::Test {
protected:
    // Undoes the install made by the desktop member's initializer.
    void TearDown() override { desktop->uninstall(); }

    testing::TestFolder folder;
    // An accepted Ask can leave the current folder moved (see the check after the first Ask), so
    // the fixture puts it back.
    CurrentFolderRestorer restore;
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
};

TEST_F(FileSelectorTest, AsksWithTheTitleFoldersAndMasksOfTheForm) {
    FileSelector selector;
    selector.Init();
    EXPECT_EQ(selector.windowTitle, "Select A File");
    EXPECT_EQ(selector.flags, 16u);
    selector.windowTitle = "Logo";
    selector.AddMask("Imagenes", "*.jpg");
    selector.AddMask("Adjuntos", "*.pdf");
    // Each mask adds its description and pattern, joined by bars in the order added.
    EXPECT_EQ(selector.maskString, "Imagenes|*.jpg|Adjuntos|*.pdf");
    selector.defaultDirectory = folder.path().string();
    // The next dialog answers with this path as if the user picked it.
    desktop->answerNextFile((folder.path() / "logo.jpg").string());

    EXPECT_EQ(selector.Ask(false), (folder.path() / "logo.jpg").string());
    // The desktop keeps one entry per dialog, in order; entry 0 is the Ask above.
    const auto asked = desktop->fileDialogs().at(0);
    EXPECT_EQ(asked.title, "Logo");
    EXPECT_EQ(asked.folder, folder.path().string());
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[1].description, "Adjuntos");
    EXPECT_EQ(asked.filters[1].pattern, "*.pdf");
    EXPECT_FALSE(selector.dialogCancelled);
    EXPECT_EQ(currentFolder(), folder.path());  // without keepDirectory the folder stays

    // A selector given no mask still offers one filter, the catch-all pattern.
    FileSelector bare;
    bare.Init();
    bare.Ask(false);
    ASSERT_EQ(desktop->fileDialogs().size(), 2u);
    EXPECT_EQ(desktop->fileDialogs()[1].filters.at(0).pattern, "*.*");
}

TEST_F(FileSelectorTest, CancellingClearsTheNameWhenAskedAndKeepsTheCurrentFolder) {
    const auto before = currentFolder();
    // Runs once with clearOnCancel set and once without it.
    for (const bool clear : {true, false}) {
        FileSelector selector;
        selector.Init();
        selector.defaultFile = "anterior.pdf";
        selector.defaultDirectory = folder.path().string();
        selector.clearOnCancel = clear;
        // An empty answer makes the next dialog behave as cancelled.
        desktop->answerNextFile(std::nullopt);
        // With clearOnCancel the name is emptied; otherwise defaultFile comes back unchanged.
        EXPECT_EQ(selector.Ask(true), clear ? "" : "anterior.pdf");
        EXPECT_TRUE(selector.dialogCancelled);
        // Unlike the accepted choice in the first test, a cancel leaves the current folder as it
        // was.
        EXPECT_EQ(currentFolder(), before);
    }
}

}  // namespace
}  // namespace zev
