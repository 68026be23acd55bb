#pragma once
// The checks of a company's record that the company form runs on OK: what the agency requires
// of each kind of supplier ticked on the record, and of none ticked.
//
// The checks run per supplier type ticked, in the order Proveedor de Obra, Proveedor de
// Servicio, Equipamiento, Director de Obra, Responsable Técnico, BIM, each type's checks in its
// own order; a code raised by two types is listed twice, the first one's label and message
// first (ValidationRun keeps that one). The technical representative's checks have codes of
// their own (124 to 128), so a missing certificate (24 to 28) never hides a missing
// representative's datum. The checks test presence only: no date is compared with today.
//
// Besides the record, the checks read the company's bank accounts (a BROU account in Pesos),
// financial statements (at least one) and BIM data through the calling thread's tables
// (ThreadTables::current()), each opened and closed here; a caller that has one of them open
// keeps its record and position. A table that cannot be read is reported to the user and
// counts as missing what it should have held.

#include <vector>

#include "dictionary/tables/empresas.h"
#include "registry/validation_error.h"

namespace zev {

// The failed checks of `company`, in the order they ran, with the full message texts.
std::vector<ValidationError> validateCompany(const EmpresasRecord& company);

}  // namespace zev
