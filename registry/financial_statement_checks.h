#pragma once
// The checks of a financial statement that its form runs on OK for a company that supplies works
// (Proveedor de Obra); other companies' statements are not checked. The checks test presence
// only: an amount of exactly 0 counts as missing, whatever its sign would have been.
//
// The codes, and the field of InformacionFinanciera each names:
//    1 FECHABALANCE    2 ACTIVO        3 PATRIMONIO    4 INGOPERAT    5 RESULTADO
//    6 TIPOINFORME     7 CONTADORFIRMANTE              8 FORMULARIO
//    9 ANEXOBALANCE   10 ANEXOINFORMECONTADOR

#include <vector>

#include "dictionary/tables/informacion_financiera.h"
#include "registry/validation_error.h"

namespace zev {

// The failed checks of `statement`, in the order they run.
std::vector<ValidationError> checkFinancialStatement(const InformacionFinancieraRecord& statement);

}  // namespace zev
