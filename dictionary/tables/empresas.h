/*
 * Builds the company record from X-macro lists of (name, type, byte size) entries, so the full
 * record and its sent copy come from the same entries. ZEV_EMPRESAS_FIELDS joins all five runs for
 * EmpresasRecord. ZEV_EMP_ENVIADO_FIELDS joins only the three sent runs and backs EmpEnviadoRecord
 * in sent_copies.h. remote.h reuses the full list for IPDEmpresasRecord. A change to a sent run
 * therefore reshapes three records at once, and each of their static_asserts has to be updated
 * with it.
 */
#pragma once
// The company being registered: general data, representatives and certificates.

#include <vector>

#include "framework/relation_definition.h"
#include "runtime/core/record_layout.h"
#include "runtime/tables/table_definition.h"

namespace zev {

// The fields in record order, in runs: the sent copy of the table leaves out the UNSENT runs.
#define ZEV_EMPRESAS_SENT_FIELDS_1(F) \
    F(RUT, Text, 20)                  \
    F(OBSBSE, Text, 250)              \
    F(OBSGIRO, Text, 250)             \
    F(BPS, Text, 20)                  \
    F(BSE, Text, 20)                  \
    F(RAZONSOCIAL, Text, 40)          \
    F(NOMBRECOMERCIAL, Text, 40)      \
    F(GIRO, Text, 100)                \
    F(LOGO, Text, 40)                 \
    F(PROVEEDOROBRA, Byte, 1)         \
    F(PROVEEDORSERVICIO, Byte, 1)     \
    F(EQUIPAMIENTO, Byte, 1)          \
    F(CONSULTOR, Byte, 1)
// RESPONSABLETECNICO is the only field of this run, so it adds one byte. It sits between CONSULTOR
// and OTROS in the full record only.
#define ZEV_EMPRESAS_UNSENT_FIELDS_1(F) F(RESPONSABLETECNICO, Byte, 1)
#define ZEV_EMPRESAS_SENT_FIELDS_2(F) \
    F(OTROS, Byte, 1)                 \
    F(DOMICILIO, Text, 80)            \
    F(GEO, Text, 20)                  \
    F(PAIS, Text, 30)                 \
    F(DEPARTAMENTO, Text, 30)         \
    F(LOCALIDAD, Text, 30)            \
    F(CODIGOPOSTAL, Long, 4)          \
    F(TELEFONO, Text, 20)             \
    F(FAX, Text, 20)                  \
    F(EMAIL, Text, 40)                \
    F(REPRESENTANTELEGAL, Text, 80)   \
    F(PAISRL, Text, 20)               \
    F(CIPASRL, Text, 10)              \
    F(CEDULAIDENTIDADRL, Text, 20)    \
    F(PASAPORTERL, Text, 15)          \
    F(TELEFONORL, Text, 20)           \
    F(CELULARRL, Text, 20)            \
    F(REPRESENTANTETECNICO, Text, 80) \
    F(PAISRT, Text, 20)               \
    F(CIPASRT, Text, 10)              \
    F(CEDULAIDENTIDADRT, Text, 20)    \
    F(PASAPORTERT, Text, 15)          \
    F(NROCJPPU, Text, 20)             \
    F(RUTREPRESENTANTE, Text, 20)     \
    F(TELEFONORT, Text, 20)           \
    F(CELULARRT, Text, 20)
// These six technical-representative address and title fields take 80+40+30+30+40+200 = 420 bytes,
// none of which reach the sent copy.
#define ZEV_EMPRESAS_UNSENT_FIELDS_2(F) \
    F(DOMICILIORT, Text, 80)            \
    F(EMAILRT, Text, 40)                \
    F(LOCALIDADRT, Text, 30)            \
    F(DEPARTAMENTORT, Text, 30)         \
    F(TITULORT, Text, 40)               \
    F(ADJUNTOTITULORT, Text, 200)
// Dates are 4 bytes and attachment paths 150. The run sums to 1417 bytes, and VALIDADO is its last
// byte.
#define ZEV_EMPRESAS_SENT_FIELDS_3(F)      \
    F(VIGENCIACERTBPS, Date, 4)            \
    F(ANEXOCERTIFICADOBPS, Text, 150)      \
    F(VIGENCIACERTDGI, Date, 4)            \
    F(ANEXOCERTIFICADODGI, Text, 150)      \
    F(VIGENCIACERTBSE, Date, 4)            \
    F(ANEXOCERTIFICADOBSE, Text, 150)      \
    F(VIGENCIACERTNOTARIAL, Date, 4)       \
    F(ANEXOCERTIFICADONOTARIAL, Text, 150) \
    F(VIGENCIACARTAPODER, Date, 4)         \
    F(ANEXOCARTAPODER, Text, 150)          \
    F(FECHAEMISIONRNAP, Date, 4)           \
    F(ANEXORNAP, Text, 150)                \
    F(MTOP, Text, 20)                      \
    F(VIGENCIAMTOP, Date, 4)               \
    F(ANEXOMTOP, Text, 150)                \
    F(REGISTRAINCUMPLIMIENTOS, Text, 2)    \
    F(MONTOVECALIBRE, Real, 8)             \
    F(VIGENCIAISO9001, Date, 4)            \
    F(ANEXOISO9001, Text, 150)             \
    F(VIGENCIAISO14001, Date, 4)           \
    F(ANEXOISO14001, Text, 150)            \
    F(VALIDADO, Byte, 1)
// Runs must stay in this order because it is the record order; the sent list below keeps the sent
// runs in the same relative order.
#define ZEV_EMPRESAS_FIELDS(F)                                                                    \
    ZEV_EMPRESAS_SENT_FIELDS_1(F)                                                                 \
    ZEV_EMPRESAS_UNSENT_FIELDS_1(F) ZEV_EMPRESAS_SENT_FIELDS_2(F) ZEV_EMPRESAS_UNSENT_FIELDS_2(F) \
        ZEV_EMPRESAS_SENT_FIELDS_3(F)
// Worked size: the sent runs give 784+685+1417 = 2886 bytes, the asserted size of
// EmpEnviadoRecord. That is 3307 minus the 1+420 bytes of the two unsent runs.
#define ZEV_EMP_ENVIADO_FIELDS(F) \
    ZEV_EMPRESAS_SENT_FIELDS_1(F) ZEV_EMPRESAS_SENT_FIELDS_2(F) ZEV_EMPRESAS_SENT_FIELDS_3(F)
// The memo is declared apart from the fields, and its 1000 is not part of the 3307 checked below.
// The sent copy and the remote mirror pass this same memo list.
#define ZEV_EMPRESAS_MEMOS(M) M(OBSERVACIONES, 1000)
// EMP is the prefix other tables use to name this record's fields and keys, as in EMP:GIRO and
// EMP:CLAVEGIRO.
ZEV_DECLARE_RECORD(EmpresasRecord, "EMP", ZEV_EMPRESAS_FIELDS, ZEV_EMPRESAS_MEMOS)
static_assert(sizeof(EmpresasRecord) == 3307);

const TableDefinition& empresasTable();
const std::vector<RelationDefinition>& empresasRelations();

}  // namespace zev
