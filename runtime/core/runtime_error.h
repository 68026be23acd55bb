#pragma once
// The error of the last runtime operation of the calling thread, as table drivers and file
// operations leave it: a code (0 = none) with its text and, for code 90, the driver's own code
// and text.

#include <string>
#include <string_view>

namespace zev {

inline constexpr int kErrorNone = 0;
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorLocked = 32;
inline constexpr int kErrorNoRecord = 33;
inline constexpr int kErrorDuplicateKey = 40;
inline constexpr int kErrorRecordHeld = 43;
inline constexpr int kErrorInvalidKeys = 46;
inline constexpr int kErrorBadDeclaration = 47;
inline constexpr int kErrorAlreadyOpen = 52;
inline constexpr int kErrorNotSupported = 80;
inline constexpr int kErrorRecordChanged = 89;
inline constexpr int kErrorDriver = 90;

struct RuntimeError {
    int code = kErrorNone;
    std::string text;           // what the code means, in Spanish
    std::string fileErrorCode;  // the driver's own code, as text (code 90)
    std::string fileErrorText;  // the driver's own text (code 90)
};

// The meaning of a code ("" for 0).
std::string runtimeErrorText(int code);

void setRuntimeError(int code, std::string_view fileErrorCode = {},
                     std::string_view fileErrorText = {});
void clearRuntimeError();
const RuntimeError& lastRuntimeError();

}  // namespace zev
