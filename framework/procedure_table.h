#pragma once
// Procedures started by name. The program fills one table at start: for each procedure its
// name, the function that runs it, and whether it starts on a thread of its own (with the stack
// it asks for) or runs on the caller's thread. The main frame's menu, the procedures a window
// runs (RunChild) and the forms' help buttons start procedures through it, so the folders of
// procedures never include each other. Names ignore ASCII case.
//
// Thread contract: the table is filled before any other procedure thread runs and emptied only
// after every other procedure thread has ended; in between it is only read, from any thread,
// so reading takes no lock. A procedure started on its own thread takes a copy of its entry.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/error_manager.h"
#include "framework/level.h"
#include "framework/request.h"

namespace zev {

// The error manager's message for a procedure the program does not have.
inline constexpr std::uint16_t kProcedureNotDefined = 27;

struct ProcedureEntry {
    // Runs the procedure on the calling thread for `request` and returns its response.
    std::function<Response(Request)> run;
    bool ownThread = false;      // started on a thread of its own, else run on the caller's
    std::size_t stackBytes = 0;  // the stack it asks for on its own thread
};

// Adds `name`, replacing an entry of the same name. Only while filling the table (see above).
void addProcedure(std::string name, ProcedureEntry entry);
// The entry of `name`, or null when the program has none.
const ProcedureEntry* findProcedure(std::string_view name);
// Empties the table, once every other procedure thread has ended.
void clearProcedures();

// Starts the procedure `name` as its entry says, with `request` as the global request of the
// thread it runs on. On the caller's thread it returns the procedure's response; on a thread of
// its own, Completed once the thread runs. A name not in the table is reported (message 27, "El
// Procedimiento ... no fue definido."), as is a thread that could not be made; both return
// Cancelled.
Response callProcedure(ErrorManager& errors, std::string_view name,
                       Request request = Request::None);

// Starts `body` on a thread of its own as the procedure `name`. When no thread could be made the
// user is told why and Reported is returned.
Level startOnOwnThread(ErrorManager& errors, const std::string& name, std::size_t stackBytes,
                       std::function<void()> body);

}  // namespace zev
