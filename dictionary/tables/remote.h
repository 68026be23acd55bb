/*
 * Declares each remote record by passing a local table's own field and memo lists to
 * ZEV_DECLARE_RECORD, so each remote layout follows its local one. Each static_assert repeats the
 * local size as a check. The accessors are defined in remote.cpp.
 */
#pragma once
// The agency's tables on its server: each mirrors a local table field for field and key for key
// under the local prefix with an I in front, in a file of the same name on the server side.

#include "dictionary/tables/antecedentes_tecnicos.h"
#include "dictionary/tables/bim.h"
#include "dictionary/tables/cuentas_bancarias.h"
#include "dictionary/tables/empresas.h"
#include "dictionary/tables/informacion_financiera.h"
#include "dictionary/tables/lookups.h"
#include "dictionary/tables/transmission.h"

namespace zev {

// Built from the same lists as EmpresasRecord, so a size change in empresas.h fails this assert
// until both values are updated.
ZEV_DECLARE_RECORD(IPDEmpresasRecord, "IEMP", ZEV_EMPRESAS_FIELDS, ZEV_EMPRESAS_MEMOS)
static_assert(sizeof(IPDEmpresasRecord) == 3307);
// The track-record fields come from antecedentes_tecnicos.h with no memo list, giving 485 bytes;
// the sent copy AntEnviadoRecord is asserted at 477.
ZEV_DECLARE_RECORD(IPDAntecedentesTecnicosRecord, "IANT", ZEV_ANTECEDENTES_TECNICOS_FIELDS,
                   ZEV_NO_MEMOS)
static_assert(sizeof(IPDAntecedentesTecnicosRecord) == 485);
// Keeps the OBSERVACIONES memo of the local record; the asserted 290 counts fields only.
ZEV_DECLARE_RECORD(IPDInformacionFinancieraRecord, "IINF", ZEV_INFORMACION_FINANCIERA_FIELDS,
                   ZEV_INFORMACION_FINANCIERA_MEMOS)
static_assert(sizeof(IPDInformacionFinancieraRecord) == 290);
ZEV_DECLARE_RECORD(IPDCuentasBancariasRecord, "ICUE", ZEV_CUENTAS_BANCARIAS_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(IPDCuentasBancariasRecord) == 284);
ZEV_DECLARE_RECORD(IPDEmpresasBIMRecord, "IEBM", ZEV_EMPRESAS_BIM_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(IPDEmpresasBIMRecord) == 2333);
ZEV_DECLARE_RECORD(IPDRefTecnicaBIMRecord, "IRTB", ZEV_REF_TECNICA_BIM_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(IPDRefTecnicaBIMRecord) == 1179);
ZEV_DECLARE_RECORD(IPDAnteTecBIMRecord, "IATB", ZEV_ANTE_TEC_BIM_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(IPDAnteTecBIMRecord) == 1183);
ZEV_DECLARE_RECORD(IPDCertificacionBIMRecord, "ICBM", ZEV_CERTIFICACION_BIM_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(IPDCertificacionBIMRecord) == 466);
ZEV_DECLARE_RECORD(IPDHistoricoTransmisionRecord, "IHIS", ZEV_HISTORICO_TRANSMISION_FIELDS,
                   ZEV_NO_MEMOS)
static_assert(sizeof(IPDHistoricoTransmisionRecord) == 28);
// Shares ZEV_VERSION_FIELDS with VersionRecord in lookups.h, a single 10-byte text field.
ZEV_DECLARE_RECORD(IPDVersionRecord, "IVER", ZEV_VERSION_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(IPDVersionRecord) == 10);
ZEV_DECLARE_RECORD(IPDSeguridadRecord, "ISEG", ZEV_SEGURIDAD_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(IPDSeguridadRecord) == 36);

// The remote tables, in the order the transmission sends them.
const std::vector<const TableDefinition*>& remoteTables();
// Each accessor returns a reference to a table that is built on its first call.
const TableDefinition& ipdEmpresasTable();
const TableDefinition& ipdAntecedentesTecnicosTable();
const TableDefinition& ipdInformacionFinancieraTable();
const TableDefinition& ipdCuentasBancariasTable();
const TableDefinition& ipdEmpresasBIMTable();
const TableDefinition& ipdRefTecnicaBIMTable();
const TableDefinition& ipdAnteTecBIMTable();
const TableDefinition& ipdCertificacionBIMTable();
const TableDefinition& ipdHistoricoTransmisionTable();
const TableDefinition& ipdVersionTable();
const TableDefinition& ipdSeguridadTable();

}  // namespace zev
