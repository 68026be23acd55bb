/*
 * Declares the field lists, record types and table accessors of four scratch tables. Each
 * field-list macro gives name, type and byte count, and ZEV_DECLARE_RECORD combines it with the
 * prefix and the memo list. The static_asserts show that each record type is exactly the sum of
 * its field byte counts, with no padding and without its memos. Any edit that shifts that sum
 * stops compilation, and the test of record sizes holds the same numbers.
 */
#pragma once
// Scratch tables, emptied and refilled by the procedure that needs them: the validation error
// list and the copies the reports work on.

#include "runtime/core/record_layout.h"
#include "runtime/tables/table_definition.h"

namespace zev {

// ID is two bytes and its key is unique, so at most 65536 distinct error entries fit.
#define ZEV_AUX_ERRORES_FIELDS(F) \
    F(ID, UShort, 2)              \
    F(CAMPO, Text, 20)            \
    F(DESCRIPCION, Text, 40)
// The 2 + 20 + 40 bytes of the fields give 62.
ZEV_DECLARE_RECORD(AuxErroresRecord, "AER", ZEV_AUX_ERRORES_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(AuxErroresRecord) == 62);

// A company with an account number in front, without the fields the registration application
// does not print, and with attachment paths of 50 characters.
#define ZEV_AUX_EMPRESAS_FIELDS(F)        \
    F(NROCUENTA, Text, 20)                \
    F(RUT, Text, 20)                      \
    F(BPS, Text, 20)                      \
    F(BSE, Text, 20)                      \
    F(RAZONSOCIAL, Text, 40)              \
    F(NOMBRECOMERCIAL, Text, 40)          \
    F(GIRO, Text, 100)                    \
    F(LOGO, Text, 40)                     \
    F(PROVEEDOROBRA, Byte, 1)             \
    F(PROVEEDORSERVICIO, Byte, 1)         \
    F(EQUIPAMIENTO, Byte, 1)              \
    F(CONSULTOR, Byte, 1)                 \
    F(OTROS, Byte, 1)                     \
    F(DOMICILIO, Text, 80)                \
    F(GEO, Text, 20)                      \
    F(PAIS, Text, 30)                     \
    F(DEPARTAMENTO, Text, 30)             \
    F(LOCALIDAD, Text, 30)                \
    F(CODIGOPOSTAL, Long, 4)              \
    F(TELEFONO, Text, 20)                 \
    F(FAX, Text, 20)                      \
    F(EMAIL, Text, 40)                    \
    F(REPRESENTANTELEGAL, Text, 80)       \
    F(PAISRL, Text, 20)                   \
    F(CIPASRL, Text, 10)                  \
    F(CEDULAIDENTIDADRL, Text, 20)        \
    F(PASAPORTERL, Text, 15)              \
    F(TELEFONORL, Text, 20)               \
    F(CELULARRL, Text, 20)                \
    F(REPRESENTANTETECNICO, Text, 80)     \
    F(PAISRT, Text, 20)                   \
    F(CIPASRT, Text, 10)                  \
    F(CEDULAIDENTIDADRT, Text, 20)        \
    F(PASAPORTERT, Text, 15)              \
    F(NROCJPPU, Text, 20)                 \
    F(RUTREPRESENTANTE, Text, 20)         \
    F(TELEFONORT, Text, 20)               \
    F(CELULARRT, Text, 20)                \
    F(VIGENCIACERTBPS, Date, 4)           \
    F(ANEXOCERTIFICADOBPS, Text, 50)      \
    F(VIGENCIACERTDGI, Date, 4)           \
    F(ANEXOCERTIFICADODGI, Text, 50)      \
    F(VIGENCIACERTBSE, Date, 4)           \
    F(ANEXOCERTIFICADOBSE, Text, 50)      \
    F(VIGENCIACERTNOTARIAL, Date, 4)      \
    F(ANEXOCERTIFICADONOTARIAL, Text, 50) \
    F(VIGENCIACARTAPODER, Date, 4)        \
    F(ANEXOCARTAPODER, Text, 50)          \
    F(FECHAEMISIONRNAP, Date, 4)          \
    F(ANEXORNAP, Text, 50)                \
    F(MTOP, Text, 20)                     \
    F(VIGENCIAMTOP, Date, 4)              \
    F(ANEXOMTOP, Text, 50)                \
    F(REGISTRAINCUMPLIMIENTOS, Text, 2)   \
    F(MONTOVECALIBRE, Real, 8)            \
    F(VIGENCIAISO9001, Date, 4)           \
    F(ANEXOISO9001, Text, 50)             \
    F(VIGENCIAISO14001, Date, 4)          \
    F(ANEXOISO14001, Text, 50)
// The 1000-byte memo sits outside the fixed record: the fields alone add up to the 1505 asserted
// below.
#define ZEV_AUX_EMPRESAS_MEMOS(M) M(OBSERVACIONES, 1000)
// The fields are packed: the four-byte CODIGOPOSTAL starts at byte 495 (40 + 40 + 80 + 100 + 40 +
// 5 + 80 + 20 + 90) and still leaves the total at 1505.
ZEV_DECLARE_RECORD(AuxEmpresasRecord, "AXEMP", ZEV_AUX_EMPRESAS_FIELDS, ZEV_AUX_EMPRESAS_MEMOS)
static_assert(sizeof(AuxEmpresasRecord) == 1505);

// A track-record entry without its extension amount.
#define ZEV_AUX_ANTECEDENTES_TECNICOS_FIELDS(F) \
    F(RUT, Text, 20)                            \
    F(NUMEROOBRA, Text, 20)                     \
    F(TIPO, Text, 40)                           \
    F(OBRANUEVA, Byte, 1)                       \
    F(VIALIDAD, Byte, 1)                        \
    F(REFORMA, Byte, 1)                         \
    F(PREFABRICADOS, Byte, 1)                   \
    F(ESPACIOSEXTERIORES, Byte, 1)              \
    F(OTRO, Byte, 1)                            \
    F(INFRAESTRUCTURAURBANA, Byte, 1)           \
    F(DENOMINACION, Text, 40)                   \
    F(CONTRATANTE, Text, 40)                    \
    F(PROPIETARIO, Text, 40)                    \
    F(FECHACONTRATO, Date, 4)                   \
    F(PLAZOCONTRACTUAL, Long, 4)                \
    F(FECHARECEPCION, Date, 4)                  \
    F(VALORCONTRATO, Real, 8)                   \
    F(MONTOIMPONIBLE, Real, 8)                  \
    F(AREAINVOLUCRADA, Real, 8)                 \
    F(CARACTECNICAS, Text, 30)                  \
    F(COMPLEJIDAD, Text, 30)                    \
    F(ROL, Text, 25)                            \
    F(CONTRATISTAPRINCIPAL, Text, 30)           \
    F(TECNICO, Text, 25)                        \
    F(ESTADO, Text, 20)                         \
    F(AMPLIACION, Text, 2)                      \
    F(PLAZOADICIONALA1, Long, 4)                \
    F(FECHACONTRATOA1, Date, 4)                 \
    F(FECHARECEPCIONA1, Date, 4)                \
    F(VALORCONTRATOA1, Real, 8)                 \
    F(MONTOIMPONIBLEA1, Real, 8)                \
    F(AREAINVOLUCRADAA1, Real, 8)               \
    F(PLAZOADICIONALA2, Long, 4)                \
    F(FECHACONTRATOA2, Date, 4)                 \
    F(FECHARECEPCIONA2, Date, 4)                \
    F(VALORCONTRATOA2, Real, 8)                 \
    F(MONTOIMPONIBLEA2, Real, 8)                \
    F(AREAINVOLUCRADAA2, Real, 8)
// The two extension blocks take 36 bytes each, on top of 405 bytes before them, for 477. That is 8
// fewer than the 485 of the track-record table.
ZEV_DECLARE_RECORD(AuxAntecedentesTecnicosRecord, "AXANT", ZEV_AUX_ANTECEDENTES_TECNICOS_FIELDS,
                   ZEV_NO_MEMOS)
static_assert(sizeof(AuxAntecedentesTecnicosRecord) == 477);

// A financial statement with the company's legal and trade names.
#define ZEV_AUX_INFORMACION_FINANCIERA_FIELDS(F) \
    F(RUT, Text, 20)                             \
    F(RAZONEMPRESA, Text, 40)                    \
    F(NOMBREEMPRESA, Text, 40)                   \
    F(FECHABALANCE, Date, 4)                     \
    F(ACTIVO, Real, 8)                           \
    F(PATRIMONIO, Real, 8)                       \
    F(INGOPERAT, Real, 8)                        \
    F(RESULTADO, Real, 8)                        \
    F(TIPOINFORME, Text, 30)                     \
    F(CONTADORFIRMANTE, Text, 50)                \
    F(FORMULARIO, Text, 50)                      \
    F(ANEXOBALANCE, Text, 50)                    \
    F(ANEXOINFORMECONTADOR, Text, 50)            \
    F(VALIDADO, Long, 4)
// As with the companies, this 1000-byte memo is not counted in the record size.
#define ZEV_AUX_INFORMACION_FINANCIERA_MEMOS(M) M(OBSERVACIONES, 1000)
// The fields sum to 370: 100 bytes of names, the 4-byte date, 32 bytes of amounts, 230 of text and
// the 4-byte VALIDADO.
ZEV_DECLARE_RECORD(AuxInformacionFinancieraRecord, "AIN", ZEV_AUX_INFORMACION_FINANCIERA_FIELDS,
                   ZEV_AUX_INFORMACION_FINANCIERA_MEMOS)
static_assert(sizeof(AuxInformacionFinancieraRecord) == 370);

// Each accessor returns the single static definition built in work_tables.cpp.
const TableDefinition& auxErroresTable();
const TableDefinition& auxEmpresasTable();
const TableDefinition& auxAntecedentesTecnicosTable();
const TableDefinition& auxInformacionFinancieraTable();

}  // namespace zev
