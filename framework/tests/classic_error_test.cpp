/*
 * Checks the message each ClassicError number shows and what follows it. Scripted message boxes
 * supply the answer for every box, and the program-end handler is replaced by one that throws
 * ProgramEnded. A case that would end the program instead leaves its message in ended, and a case
 * that returns leaves its result. The boxes and handler in place before the test are put back at
 * the end.
 */
#include "framework/classic_error.h"

#include <gtest/gtest.h>

#include "runtime/core/runtime_error.h"
#include "runtime/ui/program_end.h"
#include "runtime/ui/scripted_message_boxes.h"

namespace zev {
namespace {

// Thrown by the replaced end handler to carry its message back to the test.
struct ProgramEnded {
    std::string message;
};

TEST(ClassicErrorTest, EveryNumberShowsItsEnglishMessageAndEndsOrReturns) {
    struct Case {
        ClassicError number;
        int code;
        unsigned answer;
        const char* title;
        const char* text;
        const char* endMessage;  // nullptr: returns
        int result;
    };
    // Invalid Key appears twice: answering Yes returns 2 without ending, and answering No ends the
    // program. The table name is passed with trailing spaces, and every expected text shows it
    // without them.
    const Case cases[] = {
        {ClassicError::InvalidFile, 2, kButtonOk, "Invalid File",
         "Error: (Archivo no encontrado (2)) accessing AuxEmpresas.  Press OK to end this "
         "application.",
         "Invalid File!", 0},
        {ClassicError::InvalidKey, 46, kButtonYes, "Invalid Key",
         "AuxEmpresas key file is invalid.  Do you want to rebuild the key?", nullptr, 2},
        {ClassicError::InvalidKey, 46, kButtonNo, "Invalid Key",
         "AuxEmpresas key file is invalid.  Do you want to rebuild the key?", "Invalid Key!", 0},
        {ClassicError::KeyRebuildError, 90, kButtonOk, "Key Rebuild Error",
         "Error: (disk I/O error (10)) repairing key for AuxEmpresas.  Press OK to end this "
         "application.",
         "Error Rebuilding Key!", 0},
        {ClassicError::FileCreationError, 5, kButtonOk, "File Creation Error",
         "Error: (Acceso denegado (5)) creating AuxEmpresas.  Press OK to end this application.",
         "File Creation Error!", 0},
        {ClassicError::CreatedFileOpenError, 5, kButtonOk, "File Creation Error",
         "Error: (Acceso denegado (5)) opening created file:AuxEmpresas.  Press OK to end this "
         "application.",
         "File Creation Error!", 0},
        {ClassicError::FileAccessError, 32, kButtonOk, "File Access Error",
         "File (AuxEmpresas) could not be opened.  Error: Tabla bloqueada por otra estación "
         "(32).",
         nullptr, 1},
        {ClassicError::RecordRetrievalError, 90, kButtonOk, "Record Retrieval Error",
         "Error: (disk I/O error (10)) attempting to access a record from the AuxEmpresas "
         "file.  Returning to previous window.",
         nullptr, 1},
        {ClassicError::ViewOpenError, 47, kButtonOk, "View Open Error",
         "Error: (La declaración del registro no coincide con el archivo (47)) attempting to "
         "open the current VIEW. Filter and Range Limits ignored.",
         nullptr, 1},
    };
    auto boxes = std::make_shared<ScriptedMessageBoxes>();
    const auto previousBoxes = installMessageBoxes(boxes);
    const auto previousEnd = setProgramEndHandler(
        [](std::string_view message) { throw ProgramEnded{std::string(message)}; });
    for (const auto& c : cases) {
        // Every case sets the same extra number and text. The cases with code 90 show them as disk
        // I/O error (10), and the others show the text for their own code.
        setRuntimeError(c.code, "10", "disk I/O error");
        boxes->answerNext(c.answer);
        std::string ended;
        int result = 0;
        try {
            result = ShowClassicError(c.number, "AuxEmpresas   ");
        } catch (const ProgramEnded& end) {
            ended = end.message;
        }
        // The last box shown is the one this case raised.
        const MessageRequest shown = boxes->shown().back();
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(ended, c.endMessage ? c.endMessage : "") << c.title;
        EXPECT_EQ(result, c.result) << c.title;
    }
    // No answer is left queued, so every scripted answer was taken by a box.
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
    installMessageBoxes(previousBoxes);
    setProgramEndHandler(previousEnd);
}

}  // namespace
}  // namespace zev
