#pragma once
// The older error routine of the report procedures: fixed English messages chosen by number,
// built around the calling thread's last runtime error.

#include <string_view>

namespace zev {

enum class ClassicError {
    InvalidFile = 1,
    InvalidKey = 2,
    KeyRebuildError = 3,
    FileCreationError = 4,
    CreatedFileOpenError = 5,
    FileAccessError = 30,
    RecordRetrievalError = 35,
    ViewOpenError = 36,
};

// Shows the message for `number` about the table `tableName`. Numbers 1, 3, 4 and 5 end the
// program after OK; number 2 ends it on No and returns 2 (rebuild the keys) on Yes; the others
// return 1 once OK is pressed.
int ShowClassicError(ClassicError number, std::string_view tableName);

}  // namespace zev
