#pragma once
// The checks of a work of the company's technical track record that its form runs on OK: what the
// agency requires of a work for each kind of supplier the company registers as.
//
// The checks run per supplier type set, in the order Proveedor de Obra, Proveedor de Servicio,
// Equipamiento, Director de Obra, Responsable Técnico, each type's checks in its own order; a
// code raised by two types is listed twice (ValidationRun keeps the first). BIM adds no checks.
// A field is blank when it holds spaces only, a date, a term or an amount missing when it is 0.
//
// The codes, and the fields of AntecedentesTecnicos each names, for the form that takes the
// person to the datum of an error row:
//    1 the seven kinds of work (none ticked)     19 the kinds of work (more than three)
//    2 DENOMINACION    3 CONTRATANTE    4, 21 PROPIETARIO    5 FECHACONTRATO
//    6 PLAZOCONTRACTUAL    7 FECHARECEPCION    8 VALORCONTRATO    9, 20 MONTOIMPONIBLE
//   10 AREAINVOLUCRADA    11 CARACTECNICAS    12 COMPLEJIDAD    13 ROL
//   14 CONTRATISTAPRINCIPAL    15 TECNICO    16 ESTADO    17 AMPLIACION
//   18 FECHACONTRATO after FECHARECEPCION on a finished work

#include <vector>

#include "dictionary/tables/antecedentes_tecnicos.h"
#include "registry/supplier_type_flags.h"
#include "registry/validation_error.h"

namespace zev {

// The failed checks of `work` for the supplier types `types`, in the order they ran, with the
// full message texts.
std::vector<ValidationError> validateTrackRecord(const AntecedentesTecnicosRecord& work,
                                                 const SupplierTypeFlags& types);

}  // namespace zev
