/*
 * Fills the procedure table with the common lists. Each entry runs its list window through
 * runListWindow, and its lambda holds only references to the error manager and to the list's
 * function-local static definition.
 */
#include "common/common_procedures.h"

#include "common/lookup_lists.h"
#include "framework/procedure_table.h"

namespace zev {
namespace {

// Stack, in bytes, of the thread the complexity table gets of its own.
constexpr std::size_t kMenuCommandStack = 25000;

// A stackBytes of 0 goes with entries that run on the caller's thread.
ProcedureEntry listEntry(ErrorManager& errors, const ListWindowDefinition& list, bool ownThread,
                         std::size_t stackBytes = 0) {
    return {[&errors, &list](Request request) { return runListWindow(errors, list, request); },
            ownThread, stackBytes};
}

}  // namespace

void registerCommonProcedures(ErrorManager& errors) {
    // These five lists run on their caller's thread, so the chosen record is left in that thread's
    // table buffer.
    for (const ListWindowDefinition* chooser : {&companyChooser(), &linesOfBusinessList(),
                                                &placesList(), &countriesList(), &banksList()}) {
        addProcedure(chooser->procedure, listEntry(errors, *chooser, false));
    }
    addProcedure(complexityTable().procedure,
                 listEntry(errors, complexityTable(), true, kMenuCommandStack));
}

}  // namespace zev
