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
//
// The codes, and what each names (fields of Empresas, or the company's rows of a table), for a
// form that takes the person to the datum of an error row:
//   99 the supplier types           2 RUT          3 BPS              4 BSE
//    5 RAZONSOCIAL                  6 NOMBRECOMERCIAL                 7 GIRO
//    8 DOMICILIO                    9 LOCALIDAD   10 DEPARTAMENTO    11 PAIS
//   12 TELEFONO                    13 EMAIL       14 REPRESENTANTELEGAL
//   15 CEDULAIDENTIDADRL           16 PASAPORTERL 17 TELEFONORL      42 PAISRL
//   19 REPRESENTANTETECNICO        20 CEDULAIDENTIDADRT              21 PASAPORTERT
//   22 TELEFONORT                  23 DOMICILIORT 40 NROCJPPU        41 RUTREPRESENTANTE
//   43 PAISRT                     124 EMAILRT    125 LOCALIDADRT    126 DEPARTAMENTORT
//  127 TITULORT                   128 ADJUNTOTITULORT
//   24 VIGENCIACERTBPS             25 ANEXOCERTIFICADOBPS
//   26 VIGENCIACERTDGI             27 ANEXOCERTIFICADODGI
//   28 VIGENCIACERTBSE             29 ANEXOCERTIFICADOBSE
//   31 VIGENCIACERTNOTARIAL        32 ANEXOCERTIFICADONOTARIAL
//   33 FECHAEMISIONRNAP            34 ANEXORNAP
//   35 MTOP                        36 VIGENCIAMTOP                   37 ANEXOMTOP
//   38 REGISTRAINCUMPLIMIENTOS
//   30 its bank accounts (CuentasBancarias)   39 its financial statements (InformacionFinanciera)
//   46 its BIM data (EmpresasBIM)

#include <vector>

#include "dictionary/tables/empresas.h"
#include "registry/validation_error.h"

namespace zev {

// The failed checks of `company`, in the order they ran, with the full message texts.
std::vector<ValidationError> validateCompany(const EmpresasRecord& company);

}  // namespace zev
