#pragma once
// The declarations through which the reports of sent data read the copies the transmission
// keeps of the company and track-record files after a successful upload.

#include "dictionary/tables/antecedentes_tecnicos.h"
#include "dictionary/tables/empresas.h"

namespace zev {

ZEV_DECLARE_RECORD(EmpEnviadoRecord, "EMP1", ZEV_EMP_ENVIADO_FIELDS, ZEV_EMPRESAS_MEMOS)
static_assert(sizeof(EmpEnviadoRecord) == 2886);
ZEV_DECLARE_RECORD(AntEnviadoRecord, "ANTE", ZEV_ANT_ENVIADO_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(AntEnviadoRecord) == 477);

const TableDefinition& empEnviadoTable();
const TableDefinition& antEnviadoTable();

}  // namespace zev
