/*
 * Declares the bank-account record under the CUE prefix and the accessors for its table and
 * relations.
 */
#pragma once
// The company's bank accounts, one per account number within the company.

#include <vector>

#include "framework/relation_definition.h"
#include "runtime/core/record_layout.h"
#include "runtime/tables/table_definition.h"

namespace zev {

#define ZEV_CUENTAS_BANCARIAS_FIELDS(F) \
    F(RUT, Text, 20)                    \
    F(BANCO, Text, 30)                  \
    F(SUCURSAL, Text, 30)               \
    F(TIPO, Text, 20)                   \
    F(MONEDA, Text, 10)                 \
    F(NROCUENTA, Text, 20)              \
    F(CONSTANCIAESTCTA, Text, 150)      \
    F(VALIDADO, Long, 4)
// The declared sizes, 20+30+30+20+10+20+150+4, add up to 284, so the fields sit end to end with no
// padding.
ZEV_DECLARE_RECORD(CuentasBancariasRecord, "CUE", ZEV_CUENTAS_BANCARIAS_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(CuentasBancariasRecord) == 284);

const TableDefinition& cuentasBancariasTable();
const std::vector<RelationDefinition>& cuentasBancariasRelations();

}  // namespace zev
