/*
 * Opens a table for the report procedures and passes each failure to ShowClassicError, whose fatal
 * numbers end the program, so a return means the table is open.
 */
#include "framework/classic_open_check.h"

#include "framework/classic_error.h"
#include "runtime/core/runtime_error.h"
#include "runtime/ui/program_end.h"

namespace zev {
namespace {

bool opened(int code) {
    // A table that is already open counts as opened.
    return code == kErrorNone || code == kErrorAlreadyOpen;
}

void createAndOpen(TableDriver& table, std::uint8_t mode, const std::string& name) {
    // Both messages here end the program, so a failed create never goes on to the open.
    if (table.create() != kErrorNone) {
        ShowClassicError(ClassicError::FileCreationError, name);
    }
    if (!opened(table.open(mode))) {
        ShowClassicError(ClassicError::CreatedFileOpenError, name);
    }
}

}  // namespace

void CheckOpen(TableDriver& table, std::uint8_t mode, bool createAllowed) {
    const std::string& name = table.definition().label();
    int code = table.open(mode);
    // A locked table gets "Recover=10" and one more open, and the second result goes through the
    // same checks.
    if (code == kErrorLocked) {
        table.send("Recover=10");
        code = table.open(mode);
    }
    if (opened(code)) {
        return;
    }
    switch (code) {
        case kErrorFileNotFound:
            if (!createAllowed) {
                // When creation is not allowed, a missing table ends the program with the creation
                // message.
                ShowClassicError(ClassicError::FileCreationError, name);
            }
            createAndOpen(table, mode, name);
            return;
        case kErrorInvalidKeys:
            ShowClassicError(ClassicError::InvalidKey, name);  // ends the program unless Yes
            // This is reached only after the user chose Yes.
            if (table.rebuildKeys() != kErrorNone || !opened(table.open(mode))) {
                ShowClassicError(ClassicError::KeyRebuildError, name);
            }
            return;
        case kErrorBadDeclaration:
            ShowClassicError(ClassicError::InvalidFile, name);
            return;
        default:
            // FileAccessError returns after OK, so the program is ended here.
            ShowClassicError(ClassicError::FileAccessError, name);
            endProgram("Disk Error");
    }
}

}  // namespace zev
