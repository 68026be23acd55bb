#pragma once
// Runs a shell command the way a test needs it: what it printed and how it ended.

#include <string>

namespace zev::testing {

struct CommandResult {
    int status = -1;     // the exit status; -1 when it could not be run or did not exit
    std::string output;  // its standard output (add 2>&1 to the command for its errors too)
};

CommandResult runCommand(const std::string& command);

}  // namespace zev::testing
