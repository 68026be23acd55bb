/*
 * Tests loadReportDisplayStrings against INI files written into a TestFolder. The cases cover the
 * WIN.INI fallback for a blank name, defaults for missing keys and for a missing file (including
 * the three the caller passes), every present key landing in its own member, and a relative name
 * resolving against the working folder while an absolute one ignores it.
 */
#include "reports/report_display_strings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testsupport/test_folder.h"

namespace zev {
namespace {

using testing::TestFolder;

using S = ReportDisplayStrings;

// Every key of the section, each paired by position with the member in kMembers.
const std::vector<std::string> kKeys = {
    "ProgWinTitlePrvw",
    "ProgWinTitlePrnt",
    "ProgWinPctText",
    "ProgWinRecText",
    "ProgWinUsrText",
    "PrinterDlgTitle",
    "AskPrvwDialogTitle",
    "AskPrvwDialogText",
    "CancelAreYouSureTitle",
    "CancelAreYouSureText",
    "CancelPrvwPartialTitle",
    "CancelPrvwPartialText",
    "NoDfltPrtrTitle",
    "NoDfltPrtrText",
    "NothingToPrvwTitle",
    "NothingToPrvwText",
    "NothingToPrntTitle",
    "NothingToPrntText",
    "AsciiOutTitle",
    "AsciiOutMasks",
    "DynLblErrTitle",
    "DynLblErrText1",
    "DynLblErrText2",
    "ButtonYesNoCancel",
    "ButtonNoYes",
    "ButtonYes",
    "ButtonNoYesIgnore",
    "ButtonOk",
};

// Pointers to all 28 members, so the values can be read back in a loop.
const std::vector<std::string S::*> kMembers = {
    &S::progWinTitlePrvw,
    &S::progWinTitlePrnt,
    &S::progWinPctText,
    &S::progWinRecText,
    &S::progWinUsrText,
    &S::printerDlgTitle,
    &S::askPrvwDialogTitle,
    &S::askPrvwDialogText,
    &S::cancelAreYouSureTitle,
    &S::cancelAreYouSureText,
    &S::cancelPrvwPartialTitle,
    &S::cancelPrvwPartialText,
    &S::noDfltPrtrTitle,
    &S::noDfltPrtrText,
    &S::nothingToPrvwTitle,
    &S::nothingToPrvwText,
    &S::nothingToPrntTitle,
    &S::nothingToPrntText,
    &S::asciiOutTitle,
    &S::asciiOutMasks,
    &S::dynLblErrTitle,
    &S::dynLblErrText1,
    &S::dynLblErrText2,
    &S::buttonYesNoCancel,
    &S::buttonNoYes,
    &S::buttonYes,
    &S::buttonNoYesIgnore,
    &S::buttonOk,
};

// Passes a blank user text and Spanish preview texts as the caller's defaults, which
// AMissingFileYieldsTheDefaults expects back.
ReportDisplayStrings load(const TestFolder& folder, const std::string& file) {
    return loadReportDisplayStrings(file, "", "Vista Previa", "Desea una Vista Previa ?",
                                    folder.path());
}

TEST(ReportDisplayStrings, ABlankFileNameReadsWinIni) {
    TestFolder folder;
    folder.write("WIN.INI", "[DISPLAY STRINGS 2.0]\nButtonOk=&Aceptar\n");
    // Both the empty name and one of spaces only clip to blank.
    for (const std::string name : {"", "   "}) {
        EXPECT_EQ(load(folder, name).buttonOk, "&Aceptar") << "'" << name << "'";
    }
}

TEST(ReportDisplayStrings, MissingKeysYieldTheirDefaults) {
    TestFolder folder;
    // Only ButtonOk is in the file, so every other member checked must show its default.
    folder.write("ZEVRPTS.INI", "[DISPLAY STRINGS 2.0]\nButtonOk=&Aceptar\n");
    const auto strings =
        loadReportDisplayStrings("ZEVRPTS.INI", "Empresa 1", "Preview",
                                 "Do you wish to PREVIEW this Report?", folder.path());
    EXPECT_EQ(strings.progWinTitlePrvw, "Generating Report");
    EXPECT_EQ(strings.progWinPctText, "% Completed");
    // The three caller-supplied defaults come through when their keys are absent.
    EXPECT_EQ(strings.progWinUsrText, "Empresa 1");
    EXPECT_EQ(strings.askPrvwDialogTitle, "Preview");
    EXPECT_EQ(strings.askPrvwDialogText, "Do you wish to PREVIEW this Report?");
    EXPECT_EQ(strings.cancelPrvwPartialText,
              "Report Cancellation Requested!||Preview Report generated so far?");
    EXPECT_EQ(strings.noDfltPrtrText,
              "Warning:  No DEFAULT Printer Driver Found!||Printing may not occur correctly (or "
              "at all)|without a Default printer assigned.||Use CONTROL PANEL (PRINTERS) to set "
              "a|printer as your Default.||Continue with report anyway?");
    EXPECT_EQ(strings.asciiOutMasks, "Text|*.TXT|All Files|*.*");
    EXPECT_EQ(strings.buttonNoYesIgnore, "&No|&Yes|&Ignore");
    EXPECT_EQ(strings.buttonOk, "&Aceptar");
}

TEST(ReportDisplayStrings, AMissingFileYieldsTheDefaults) {
    TestFolder folder;
    // WIN.INI exists but the named file does not, so a named but missing file must yield the
    // defaults and not fall back to WIN.INI.
    folder.write("WIN.INI", "[Other]\nButtonOk=&Aceptar\n");
    const auto strings = load(folder, "ZEVRPTS.INI");
    EXPECT_EQ(strings.buttonOk, "&Ok");
    // A blank caller default stays blank.
    EXPECT_EQ(strings.progWinUsrText, "");
    EXPECT_EQ(strings.askPrvwDialogTitle, "Vista Previa");
    EXPECT_EQ(strings.askPrvwDialogText, "Desea una Vista Previa ?");
}

TEST(ReportDisplayStrings, EveryKeyPresentWinsIntoItsOwnMember) {
    TestFolder folder;
    // The lower-case section header, the blanks around "=" and the "|" and commas in each value
    // check that the section is found, the value trimmed, and its separators kept.
    std::string content = "[display strings 2.0]\n";
    std::set<std::string> written;
    for (const auto& key : kKeys) {
        // Each value embeds its key, so the 28 written texts are distinct.
        content += key + " = texto de " + key + "|con, comas\n";
        written.insert("texto de " + key + "|con, comas");
    }
    folder.write("ZEVRPTS.INI", content);
    const auto strings = load(folder, "ZEVRPTS.INI");
    std::set<std::string> read;
    for (const auto member : kMembers) {
        read.insert(strings.*member);
    }
    // Equal sets show that every member got a written text and that no two members got the same
    // one; a member left at its default would add a text not in the set.
    EXPECT_EQ(read, written);
}

TEST(ReportDisplayStrings, ARelativeNameIsLookedForInTheWorkingFolder) {
    TestFolder folder;
    std::filesystem::create_directory(folder.path() / "trabajo");
    folder.write("trabajo/ZEVRPTS.INI", "[DISPLAY STRINGS 2.0]\nButtonYes=&Si\n");
    // The file exists only under trabajo, so finding it proves the relative name was resolved
    // there.
    const auto relative =
        loadReportDisplayStrings("ZEVRPTS.INI", "", "", "", folder.path() / "trabajo");
    EXPECT_EQ(relative.buttonYes, "&Si");
    const auto absolute =
        loadReportDisplayStrings(folder.file("trabajo/ZEVRPTS.INI"), "", "", "", "/nowhere");
    EXPECT_EQ(absolute.buttonYes, "&Si");
}

}  // namespace
}  // namespace zev
