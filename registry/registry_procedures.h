#pragma once
// The procedures of this folder in the table of procedures (framework/procedure_table.h), added
// by the program's start.

#include "framework/error_manager.h"
#include "framework/ini_manager.h"

namespace zev {

// `errors` and `configuration` (the program's zev.INI) must outlive the table's entries.
void registerRegistryProcedures(ErrorManager& errors, IniManager& configuration);

}  // namespace zev
