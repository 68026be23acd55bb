#pragma once
// The level every framework operation returns, and the level of each message.

#include <cstdint>

namespace zev {

enum class Level : std::uint8_t {
    Done = 0,          // done, or nothing to report
    NotDone = 1,       // not done (validation); as a message level: a question
    ProgramError = 2,  // a fault of the program
    Fatal = 3,         // fatal, or the table is unusable
    Cancelled = 4,     // cancelled by the user; as a message level: a question
    Reported = 5,      // an error was reported to the user
};

}  // namespace zev
