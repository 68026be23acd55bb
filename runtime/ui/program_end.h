#pragma once
// Ending the program at once, for errors the program cannot go on after.
//
// Every fatal path goes through endProgram(), so tests can intercept it: a test installs a
// handler that records the message and throws, and the code under test never returns from the
// call either way.

#include <functional>
#include <string_view>

namespace zev {

// Must not return: it ends the process or throws.
using ProgramEndHandler = std::function<void(std::string_view message)>;

// Installs a handler for every thread and returns the previous one (empty for the default,
// which shows a non-empty message, then ends the process with exit status 1).
ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler);

[[noreturn]] void endProgram(std::string_view message = {});

}  // namespace zev
