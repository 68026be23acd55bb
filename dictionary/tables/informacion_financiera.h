/*
 * Declares the financial-statement record from one field list, which remote.h reuses for the IINF
 * mirror, along with the two accessors defined in informacion_financiera.cpp.
 */
#pragma once
// The company's financial statements, one per balance date.

#include <vector>

#include "framework/relation_definition.h"
#include "runtime/core/record_layout.h"
#include "runtime/tables/table_definition.h"

namespace zev {

// The fields sum to 20+4+4×8+30+4×50+4 = 290 bytes, the size asserted below. RUT has the same
// 20-byte width as EMP:RUT.
#define ZEV_INFORMACION_FINANCIERA_FIELDS(F) \
    F(RUT, Text, 20)                         \
    F(FECHABALANCE, Date, 4)                 \
    F(ACTIVO, Real, 8)                       \
    F(PATRIMONIO, Real, 8)                   \
    F(INGOPERAT, Real, 8)                    \
    F(RESULTADO, Real, 8)                    \
    F(TIPOINFORME, Text, 30)                 \
    F(CONTADORFIRMANTE, Text, 50)            \
    F(FORMULARIO, Text, 50)                  \
    F(ANEXOBALANCE, Text, 50)                \
    F(ANEXOINFORMECONTADOR, Text, 50)        \
    F(VALIDADO, Long, 4)
// The 1000-character memo lies outside the 290 bytes that sizeof reports.
#define ZEV_INFORMACION_FINANCIERA_MEMOS(M) M(OBSERVACIONES, 1000)
ZEV_DECLARE_RECORD(InformacionFinancieraRecord, "INF", ZEV_INFORMACION_FINANCIERA_FIELDS,
                   ZEV_INFORMACION_FINANCIERA_MEMOS)
static_assert(sizeof(InformacionFinancieraRecord) == 290);

const TableDefinition& informacionFinancieraTable();
const std::vector<RelationDefinition>& informacionFinancieraRelations();

}  // namespace zev
