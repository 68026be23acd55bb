#pragma once
// The procedures of this folder in the table of procedures (framework/procedure_table.h), added
// by the program's start: the lists that choose a record run on their caller's thread, the
// complexity table the Help menu starts on a thread of its own.

#include "framework/error_manager.h"

namespace zev {

// `errors` must outlive the table's entries.
void registerCommonProcedures(ErrorManager& errors);

}  // namespace zev
