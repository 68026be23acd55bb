/*
 * Tests replaceFileWithCopy, which copies a source file to a target path and returns an error code
 * that is empty on success. The tests check that every byte arrives and that an existing target
 * keeps its permission bits. They also check that each failure comes back as a specific errc
 * value, with the old target unchanged and no stray file left in the folder. The last test runs
 * the copy without privileges against a folder it may not write.
 */
#include "runtime/core/file_replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/test_folder.h"
#include "testsupport/unprivileged.h"

namespace zev {
namespace {

namespace fs = std::filesystem;
using testing::TestFolder;

// Every byte value, over more than one read of the copy's buffer.
std::string binaryContents() {
    std::string bytes;
    // The formula (i * 7 + i / 256) % 256 starts 0, 7, 14 and shifts by one every 256 bytes, so i
    // = 256 gives 1793 % 256 = 1. The 300000 bytes span several buffer reads.
    for (int i = 0; i < 300000; ++i) {
        bytes.push_back(static_cast<char>((i * 7 + i / 256) % 256));
    }
    return bytes;
}

// Sorted because directory_iterator yields entries in no set order. Comparing whole listings
// exposes any leftover temporary file.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplaceFileWithCopy, CopiesEveryByteOverAnExistingFileKeepingItsPermissions) {
    TestFolder folder;
    const std::string contents = binaryContents();
    folder.write("origen.pdf", contents);
    folder.write("21-bps.pdf", "anterior");
    // A distinctive mode, owner read-write plus group read, that the copy must leave on the
    // replaced file.
    fs::permissions(folder.path() / "21-bps.pdf",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_FALSE(replaceFileWithCopy(folder.path() / "origen.pdf", folder.path() / "21-bps.pdf"));
    EXPECT_EQ(folder.read("21-bps.pdf"), contents);
    EXPECT_EQ(fs::status(folder.path() / "21-bps.pdf").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_FALSE(replaceFileWithCopy(folder.path() / "origen.pdf", folder.path() / "nuevo.pdf"));
    EXPECT_EQ(folder.read("nuevo.pdf"), contents);
    EXPECT_EQ(namesIn(folder.path()),
              (std::vector<std::string>{"21-bps.pdf", "nuevo.pdf", "origen.pdf"}));
}

// A failed copy leaves the file it would have replaced as it was, and no temporary file behind.
TEST(ReplaceFileWithCopy, AFailureIsReturnedAndLeavesTheTargetAsItWas) {
    TestFolder folder;
    folder.write("origen.pdf", "nuevo contenido");
    folder.write("destino.pdf", "anterior");
    fs::create_directory(folder.path() / "carpeta");
    struct Case {
        const char* what;
        fs::path source;
        fs::path target;
        std::errc error;
    };
    // Each failure must carry its exact errc. Appending an empty name to the folder path leaves no
    // file name, which is refused as invalid_argument.
    const Case cases[] = {
        {"missing source", folder.path() / "no-existe.pdf", folder.path() / "destino.pdf",
         std::errc::no_such_file_or_directory},
        {"folder as source", folder.path() / "carpeta", folder.path() / "destino.pdf",
         std::errc::is_a_directory},
        {"missing folder", folder.path() / "origen.pdf", folder.path() / "falta" / "destino.pdf",
         std::errc::no_such_file_or_directory},
        {"no file name", folder.path() / "origen.pdf", folder.path() / "",
         std::errc::invalid_argument},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replaceFileWithCopy(c.source, c.target), std::make_error_code(c.error)) << c.what;
        EXPECT_EQ(folder.read("destino.pdf"), "anterior") << c.what;
        EXPECT_EQ(namesIn(folder.path()),
                  (std::vector<std::string>{"carpeta", "destino.pdf", "origen.pdf"}))
            << c.what;
    }
}

TEST(ReplaceFileWithCopy, AReadOnlyFolderRefusesTheCopyAndKeepsItsFile) {
    TestFolder folder;
    const fs::path readOnly = folder.path() / "adjuntos";
    fs::create_directory(readOnly);
    folder.write("origen.pdf", "nuevo contenido");
    folder.write("adjuntos/21-bps.pdf", "anterior");
    // Opening the top folder and the source to everyone lets the unprivileged run reach and read
    // the source. The only refusal left is writing into adjuntos, which others may read and enter
    // but not write.
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(folder.path() / "origen.pdf", fs::perms::all);
    fs::permissions(readOnly, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);

    // The lambda's verdict is reduced to 0 or 1 because asUnprivileged hands back an int.
    const int outcome = testing::asUnprivileged([&] {
        const auto error =
            replaceFileWithCopy(folder.path() / "origen.pdf", readOnly / "21-bps.pdf");
        return error == std::errc::permission_denied ? 0 : 1;
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(folder.read("adjuntos/21-bps.pdf"), "anterior");
    EXPECT_EQ(namesIn(readOnly), std::vector<std::string>{"21-bps.pdf"});
}

}  // namespace
}  // namespace zev
