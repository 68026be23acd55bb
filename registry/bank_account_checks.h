#pragma once
// The checks of a bank account that its form runs on OK for a company that supplies works,
// services or equipment (Proveedor de Obra, Proveedor de Servicio, Equipamiento); other
// companies' accounts are not checked. Whether the company has an account of bank "BROU" in
// "Pesos" is the company's own check, not an account's.
//
// The codes, and the field of CuentasBancarias each names:
//    1 BANCO    2 SUCURSAL    3 TIPO    4 MONEDA    5 NROCUENTA    6 CONSTANCIAESTCTA

#include <vector>

#include "dictionary/tables/cuentas_bancarias.h"
#include "registry/validation_error.h"

namespace zev {

// The failed checks of `account`, in the order they run.
std::vector<ValidationError> checkBankAccount(const CuentasBancariasRecord& account);

}  // namespace zev
