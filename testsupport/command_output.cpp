/*
 * Runs a command through popen, gathers all of its standard output and turns pclose's wait status
 * into an exit code.
 */
#include "testsupport/command_output.h"

#include <sys/wait.h>

#include <cstdio>

namespace zev::testing {

CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, read);
    }
    const int status = pclose(pipe);
    // A command killed by a signal and a failed pclose both give -1, the same as a command that
    // never started.
    result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace zev::testing
