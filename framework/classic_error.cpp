/*
 * Shows the fixed English messages for the classic error numbers, each quoting the last runtime
 * error and the clipped table name. The fatal numbers show an OK-only message and then end the
 * program with a short end message. The invalid key number asks Yes or No, and the rest return 1
 * once OK is pressed.
 */
#include "framework/classic_error.h"

#include <string>

#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/program_end.h"

namespace zev {
namespace {

// This text is appended to every message that ends the program.
constexpr std::string_view kEndApplication = ".  Press OK to end this application.";

// The runtime's error as the messages quote it; for driver errors the driver's own words.
std::string errorText() {
    const RuntimeError& error = lastRuntimeError();
    // Driver errors quote the driver's text and code as "text (code)". All other errors quote the
    // runtime text and its numeric code.
    if (error.code == kErrorDriver) {
        return error.fileErrorText + " (" + error.fileErrorCode + ")";
    }
    return error.text + " (" + std::to_string(error.code) + ")";
}

unsigned show(std::string_view title, const std::string& text, unsigned buttons,
              MessageIcon icon = MessageIcon::Information) {
    // Yes becomes the default button whenever the buttons include it, and OK is the default
    // otherwise.
    return showMessage({.title = std::string(title),
                        .text = text,
                        .icon = icon,
                        .buttons = buttons,
                        .defaultButton = buttons & kButtonYes ? kButtonYes : kButtonOk});
}

[[noreturn]] void showAndEnd(std::string_view title, const std::string& text,
                             std::string_view endMessage) {
    show(title, text, kButtonOk);
    endProgram(endMessage);
}

}  // namespace

int ShowClassicError(ClassicError number, std::string_view tableName) {
    const std::string name(text::clip(tableName));
    const std::string e = errorText();
    switch (number) {
        // showAndEnd never returns, so these cases need no break or return.
        case ClassicError::InvalidFile:
            showAndEnd("Invalid File",
                       "Error: (" + e + ") accessing " + name + std::string(kEndApplication),
                       "Invalid File!");
        case ClassicError::InvalidKey:
            // Any answer but Yes ends the program. Yes returns 2, which tells the caller to
            // rebuild the keys.
            if (show("Invalid Key", name + " key file is invalid.  Do you want to rebuild the key?",
                     kButtonYes | kButtonNo, MessageIcon::Warning) != kButtonYes) {
                endProgram("Invalid Key!");
            }
            return 2;
        case ClassicError::KeyRebuildError:
            showAndEnd(
                "Key Rebuild Error",
                "Error: (" + e + ") repairing key for " + name + std::string(kEndApplication),
                "Error Rebuilding Key!");
        case ClassicError::FileCreationError:
            showAndEnd("File Creation Error",
                       "Error: (" + e + ") creating " + name + std::string(kEndApplication),
                       "File Creation Error!");
        case ClassicError::CreatedFileOpenError:
            showAndEnd(
                "File Creation Error",
                "Error: (" + e + ") opening created file:" + name + std::string(kEndApplication),
                "File Creation Error!");
        case ClassicError::FileAccessError:
            show("File Access Error", "File (" + name + ") could not be opened.  Error: " + e + ".",
                 kButtonOk);
            return 1;
        case ClassicError::RecordRetrievalError:
            show("Record Retrieval Error",
                 "Error: (" + e + ") attempting to access a record from the " + name +
                     " file.  Returning to previous window.",
                 kButtonOk);
            return 1;
        case ClassicError::ViewOpenError:
            show("View Open Error",
                 "Error: (" + e +
                     ") attempting to open the current VIEW. Filter and Range Limits ignored.",
                 kButtonOk);
            return 1;
    }
    // Reached only for a value that is not one of the enumerators.
    return 0;
}

}  // namespace zev
