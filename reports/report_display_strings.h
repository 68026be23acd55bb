#pragma once
// The texts the report engine shows while a report runs (progress window, questions, warnings,
// button captions). Every report procedure loads them at its start from the section
// "DISPLAY STRINGS 2.0" of its settings file; a key that is missing keeps its default. A "|" in
// a text breaks the line in a message box.

#include <filesystem>
#include <string>
#include <string_view>

namespace zev {

// One member per key of the section, named after it.
struct ReportDisplayStrings {
    std::string progWinTitlePrvw;
    std::string progWinTitlePrnt;
    std::string progWinPctText;
    std::string progWinRecText;
    std::string progWinUsrText;
    std::string printerDlgTitle;
    std::string askPrvwDialogTitle;
    std::string askPrvwDialogText;
    std::string cancelAreYouSureTitle;
    std::string cancelAreYouSureText;
    std::string cancelPrvwPartialTitle;
    std::string cancelPrvwPartialText;
    std::string noDfltPrtrTitle;
    std::string noDfltPrtrText;
    std::string nothingToPrvwTitle;
    std::string nothingToPrvwText;
    std::string nothingToPrntTitle;
    std::string nothingToPrntText;
    std::string asciiOutTitle;
    std::string asciiOutMasks;
    std::string dynLblErrTitle;
    std::string dynLblErrText1;
    std::string dynLblErrText2;
    std::string buttonYesNoCancel;
    std::string buttonNoYes;
    std::string buttonYes;
    std::string buttonNoYesIgnore;
    std::string buttonOk;
};

// Reads the display strings from `settingsFile`, or from "WIN.INI" when its clipped name is
// blank. A relative name is looked for in `workingFolder` (the procedure's working folder: the
// process's current directory is shared by every thread and never changed). `userText`,
// `previewTitle` and `previewText` are the defaults of ProgWinUsrText, AskPrvwDialogTitle and
// AskPrvwDialogText.
ReportDisplayStrings loadReportDisplayStrings(std::string_view settingsFile,
                                              std::string_view userText,
                                              std::string_view previewTitle,
                                              std::string_view previewText,
                                              const std::filesystem::path& workingFolder);

}  // namespace zev
