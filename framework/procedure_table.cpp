/*
 * Keeps the procedures in one map, local to a function, keyed by name with ASCII letters
 * upper-cased, so lookups ignore ASCII case. callProcedure looks a name up and reports a missing
 * one. It then either runs the procedure on the caller's thread or hands it to startOnOwnThread,
 * which reports a thread that could not be started.
 */
#include "framework/procedure_table.h"

#include <map>

#include "runtime/ui/procedure_thread.h"

namespace zev {
namespace {

// Only a to z change. Other bytes keep their case, so names differing only in non-ASCII letters
// stay distinct.
std::string upperAscii(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return key;
}

// Filled and emptied only while no other procedure thread runs (see the header).
std::map<std::string, ProcedureEntry>& table() {
    static std::map<std::string, ProcedureEntry> procedures;
    return procedures;
}

}  // namespace

void addProcedure(std::string name, ProcedureEntry entry) {
    // operator[] replaces an entry with the same upper-cased name.
    table()[upperAscii(name)] = std::move(entry);
}

const ProcedureEntry* findProcedure(std::string_view name) {
    const auto found = table().find(upperAscii(name));
    // The pointer stays valid across later inserts, because map nodes do not move, but not past
    // clearProcedures.
    return found == table().end() ? nullptr : &found->second;
}

void clearProcedures() {
    table().clear();
}

Response callProcedure(ErrorManager& errors, std::string_view name, Request request) {
    const ProcedureEntry* entry = findProcedure(name);
    // An entry without a run function is reported like a missing name.
    if (entry == nullptr || !entry->run) {
        errors.RaiseWithText(kProcedureNotDefined, name);
        return Response::Cancelled;
    }
    if (!entry->ownThread) {
        setGlobalRequest(request);
        return entry->run(request);
    }
    const Level started =
        startOnOwnThread(errors, std::string(name), entry->stackBytes, [run = entry->run, request] {
            setGlobalRequest(request);
            run(request);
        });
    // Completed only means the thread was started.
    return started == Level::Done ? Response::Completed : Response::Cancelled;
}

Level startOnOwnThread(ErrorManager& errors, const std::string& name, std::size_t stackBytes,
                       std::function<void()> body) {
    std::string reason;
    if (startProcedure(name, stackBytes, std::move(body), &reason)) {
        return Level::Done;
    }
    // The reason given by startProcedure is shown to the user. Returning Reported tells the caller
    // the user has already been told.
    errors.DisplayMessage("No se pudo iniciar el procedimiento " + name + ": " + reason + ".",
                          "Procedimiento no iniciado", MessageIcon::Error, kButtonOk, kButtonOk, 0);
    return Level::Reported;
}

}  // namespace zev
