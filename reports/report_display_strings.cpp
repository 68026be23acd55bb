/*
 * Loads the report engine's display strings from one section of an INI file. The file name is
 * trimmed, becomes WIN.INI when blank, and is resolved against the given working folder when
 * relative. The section's entries are read once. Then each of the 28 keys is looked up without
 * regard to case and copied into its member, or its default is used. Three of the defaults come
 * from the caller; the rest are fixed here.
 */
#include "reports/report_display_strings.h"

#include <array>
#include <vector>

#include "runtime/core/ini_file.h"
#include "runtime/core/ini_names.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

constexpr std::string_view kSection = "DISPLAY STRINGS 2.0";
constexpr std::string_view kFileWhenBlank = "WIN.INI";

// member points to the string member this key fills, so one loop serves every key.
struct DisplayKey {
    std::string_view name;
    std::string_view fallback;
    std::string ReportDisplayStrings::*member;
};

using S = ReportDisplayStrings;

// Three fallbacks are views of the caller's arguments, so the returned array must not outlive
// them; loadReportDisplayStrings uses it only within the call.
std::array<DisplayKey, 28> displayKeys(std::string_view userText, std::string_view previewTitle,
                                       std::string_view previewText) {
    return {{
        {"ProgWinTitlePrvw", "Generating Report", &S::progWinTitlePrvw},
        {"ProgWinTitlePrnt", "Printing Report", &S::progWinTitlePrnt},
        {"ProgWinPctText", "% Completed", &S::progWinPctText},
        {"ProgWinRecText", "Records Read", &S::progWinRecText},
        {"ProgWinUsrText", userText, &S::progWinUsrText},
        {"PrinterDlgTitle", "Report Destination", &S::printerDlgTitle},
        {"AskPrvwDialogTitle", previewTitle, &S::askPrvwDialogTitle},
        {"AskPrvwDialogText", previewText, &S::askPrvwDialogText},
        {"CancelAreYouSureTitle", "Question", &S::cancelAreYouSureTitle},
        {"CancelAreYouSureText", "Are you sure you want to CANCEL this Report?",
         &S::cancelAreYouSureText},
        {"CancelPrvwPartialTitle", "Question", &S::cancelPrvwPartialTitle},
        {"CancelPrvwPartialText",
         "Report Cancellation Requested!||Preview Report generated so far?",
         &S::cancelPrvwPartialText},
        {"NoDfltPrtrTitle", "WARNING!", &S::noDfltPrtrTitle},
        {"NoDfltPrtrText",
         "Warning:  No DEFAULT Printer Driver Found!||Printing may not occur correctly (or at "
         "all)|without a Default printer assigned.||Use CONTROL PANEL (PRINTERS) to set a|printer "
         "as your Default.||Continue with report anyway?",
         &S::noDfltPrtrText},
        {"NothingToPrvwTitle", "NOTE...", &S::nothingToPrvwTitle},
        {"NothingToPrvwText", "Nothing to Preview.", &S::nothingToPrvwText},
        {"NothingToPrntTitle", "NOTE...", &S::nothingToPrntTitle},
        {"NothingToPrntText", "Nothing to Print.", &S::nothingToPrntText},
        {"AsciiOutTitle", "Save to what Filename?", &S::asciiOutTitle},
        {"AsciiOutMasks", "Text|*.TXT|All Files|*.*", &S::asciiOutMasks},
        {"DynLblErrTitle", "Problem!", &S::dynLblErrTitle},
        {"DynLblErrText1", "Sorry!||", &S::dynLblErrText1},
        {"DynLblErrText2", "||Does not support paper type:", &S::dynLblErrText2},
        {"ButtonYesNoCancel", "&Yes|&No|&Cancel", &S::buttonYesNoCancel},
        {"ButtonNoYes", "&No|&Yes", &S::buttonNoYes},
        {"ButtonYes", "&Yes", &S::buttonYes},
        {"ButtonNoYesIgnore", "&No|&Yes|&Ignore", &S::buttonNoYesIgnore},
        {"ButtonOk", "&Ok", &S::buttonOk},
    }};
}

std::filesystem::path settingsPath(std::string_view settingsFile,
                                   const std::filesystem::path& workingFolder) {
    // Blanks are removed at both ends, so "   " selects WIN.INI and " A.INI " names A.INI.
    const std::string_view name = text::clip(text::clipLeft(settingsFile));
    const std::filesystem::path file(name.empty() ? kFileWhenBlank : name);
    // Example: "ZEVRPTS.INI" with working folder /w gives /w/ZEVRPTS.INI; an absolute name is used
    // as it is.
    return file.is_absolute() ? file : workingFolder / file;
}

// Returns the first entry whose key matches, comparing names without regard to case; nullptr when
// the section lacks the key.
const IniEntry* findEntry(const std::vector<IniEntry>& entries, std::string_view key) {
    for (const auto& entry : entries) {
        if (sameNameIgnoringCase(entry.key, key)) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

ReportDisplayStrings loadReportDisplayStrings(std::string_view settingsFile,
                                              std::string_view userText,
                                              std::string_view previewTitle,
                                              std::string_view previewText,
                                              const std::filesystem::path& workingFolder) {
    // One read of the file for all the keys.
    const auto entries = IniFile(settingsPath(settingsFile, workingFolder)).entries(kSection);
    ReportDisplayStrings strings;
    for (const auto& key : displayKeys(userText, previewTitle, previewText)) {
        const IniEntry* entry = findEntry(entries, key.name);
        // A key present with an empty value yields the empty string, not the default; only an
        // absent key takes the fallback.
        strings.*key.member = entry ? entry->value : std::string(key.fallback);
    }
    return strings;
}

}  // namespace zev
