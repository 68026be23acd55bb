#pragma once
// Procedures started "on a thread of their own": the menu's commands, the help window, the
// browse toolbox. Each runs on a new thread with its own record buffers and table managers,
// which the installed hooks set up when the thread starts and release when it ends.

#include <cstddef>
#include <functional>
#include <string>

namespace zev {

// Tables, TLS and the sanitizers need far more stack than the few tens of kilobytes procedures
// ask for, so no procedure thread gets less than this.
inline constexpr std::size_t kSafeStackBytes = 8u * 1024u * 1024u;

std::size_t procedureStackBytes(std::size_t asked);

// Run on every procedure thread before its procedure and after it (the per-thread tables).
void setProcedureThreadHooks(std::function<void()> onStart, std::function<void()> onEnd);

// Starts `procedure` on a new thread that inherits the caller's current folder. Returns false,
// with the system's reason in *error, when no thread could be made. A procedure that throws ends
// its thread only: the failure is written to standard error.
bool startProcedure(std::string name, std::size_t stackBytes, std::function<void()> procedure,
                    std::string* error = nullptr);

// Runs `procedure` on the calling thread as a procedure thread (the main procedure's thread).
void runAsProcedure(const std::string& name, const std::function<void()>& procedure);

}  // namespace zev
