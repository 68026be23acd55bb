#pragma once
// The procedures of this folder in the table of procedures (framework/procedure_table.h), added
// by the program's start: the BIM data form and the forms of the BIM references, track records
// and certifications, each run on its caller's thread (the company form's).

#include "framework/error_manager.h"
#include "framework/ini_manager.h"

namespace zev {

// `errors` and `configuration` (the program's zev.INI, which names the attachment folder) must
// outlive the table's entries.
void registerBimProcedures(ErrorManager& errors, IniManager& configuration);

}  // namespace zev
