/*
 * Declares the record layouts of the BIM tables under the prefixes EBM, RTB, ATB and CBM, which
 * bim.cpp uses in its keys and relations as "EBM:RUT" and so on, with a size check on each record.
 */
#pragma once
// The company's BIM supplement: its BIM data, references, track-record entries and the
// certifications of its professionals.

#include <vector>

#include "framework/relation_definition.h"
#include "runtime/core/record_layout.h"
#include "runtime/tables/table_definition.h"

namespace zev {

// Each entry gives a field's name, type and size in bytes; these sizes add up to the record size
// checked below.
#define ZEV_EMPRESAS_BIM_FIELDS(F)                     \
    F(RUT, Text, 20)                                   \
    F(BPS, Text, 20)                                   \
    F(NOMBRECOMERCIAL, Text, 40)                       \
    F(WEB, Text, 255)                                  \
    F(RAZONSOCIAL, Text, 40)                           \
    F(DOMICILIO, Text, 80)                             \
    F(GEO, Text, 20)                                   \
    F(PAIS, Text, 30)                                  \
    F(DEPARTAMENTO, Text, 30)                          \
    F(LOCALIDAD, Text, 30)                             \
    F(TELEFONO, Text, 20)                              \
    F(EMAIL, Text, 40)                                 \
    F(VIGENCIACERTBPS, Date, 4)                        \
    F(ANEXOCERTIFICADOBPS, Text, 150)                  \
    F(VIGENCIACERTDGI, Date, 4)                        \
    F(ANEXOCERTIFICADODGI, Text, 150)                  \
    F(VALIDADO, Byte, 1)                               \
    F(TRABAJABIM, Byte, 1)                             \
    F(SERVICIOBIM, Byte, 1)                            \
    F(CONSULTORBIM, Byte, 1)                           \
    F(BIMCOORDINATORNOMBRE, Text, 50)                  \
    F(BIMCOORDINATORCI, Long, 4)                       \
    F(BIMCOORDINATORCURSO, Text, 100)                  \
    F(BIMCOORDINATORENTIDAD, Text, 100)                \
    F(BIMCOORDINATOREMAIL, Text, 100)                  \
    F(BIMCOORDINATORTELEFONO, Text, 30)                \
    F(HABILITAPUBLICACIONBIMCOORD, Byte, 1)            \
    F(CANTPROFESIONALES, Long, 4)                      \
    F(HABILITAPUBLICACIONCANTPROFESIONALES, Byte, 1)   \
    F(CANTCERTIFICACIONES, Long, 4)                    \
    F(HABILITAPUBLICACIONCANTCERTIFICACIONES, Byte, 1) \
    F(SOFTWARES, Text, 1000)                           \
    F(HABILITAPUBLICACIONSOFT, Byte, 1)
// The sizes declared above add up to 2333 (20+20+40+255+...+1000+1), so the record lays its fields
// end to end without padding; adding, removing or resizing a field must change this number.
ZEV_DECLARE_RECORD(EmpresasBIMRecord, "EBM", ZEV_EMPRESAS_BIM_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(EmpresasBIMRecord) == 2333);

// ID is the component that the references' key numbers per company.
#define ZEV_REF_TECNICA_BIM_FIELDS(F) \
    F(RUT, Text, 20)                  \
    F(ID, Long, 4)                    \
    F(TEXTO, Text, 1000)              \
    F(ADJUNTO, Text, 150)             \
    F(VALIDADO, Long, 4)              \
    F(HABILITAPUBLICACION, Byte, 1)
// 20+4+1000+150+4+1 = 1179; the check fails at compile time when a field changes.
ZEV_DECLARE_RECORD(RefTecnicaBIMRecord, "RTB", ZEV_REF_TECNICA_BIM_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(RefTecnicaBIMRecord) == 1179);

// Same first four fields as the references, then four flag bytes before VALIDADO.
#define ZEV_ANTE_TEC_BIM_FIELDS(F) \
    F(RUT, Text, 20)               \
    F(ID, Long, 4)                 \
    F(TEXTO, Text, 1000)           \
    F(ADJUNTO, Text, 150)          \
    F(SIMULACION, Byte, 1)         \
    F(CUANTIFICACION, Byte, 1)     \
    F(SUSTENTABILIDAD, Byte, 1)    \
    F(MANTENIMIENTO, Byte, 1)      \
    F(VALIDADO, Long, 4)           \
    F(HABILITAPUBLICACION, Byte, 1)
// 20+4+1000+150, four one-byte flags, then 4 and 1, make 1183.
ZEV_DECLARE_RECORD(AnteTecBIMRecord, "ATB", ZEV_ANTE_TEC_BIM_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(AnteTecBIMRecord) == 1183);

// REGISTRO is a two-byte unsigned field, the middle component of the certifications' three-part
// key.
#define ZEV_CERTIFICACION_BIM_FIELDS(F) \
    F(RUT, Text, 20)                    \
    F(REGISTRO, UShort, 2)              \
    F(TIPO, Text, 30)                   \
    F(NOMBRE, Text, 60)                 \
    F(CEDULA, Long, 4)                  \
    F(CURSO, Text, 100)                 \
    F(ENTIDADCERTIFICADORA, Text, 100)  \
    F(ARCHIVO, Text, 150)
// 20+2+30+60+4+100+100+150 = 466, again with no padding.
ZEV_DECLARE_RECORD(CertificacionBIMRecord, "CBM", ZEV_CERTIFICACION_BIM_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(CertificacionBIMRecord) == 466);

// Each accessor returns a static built on its first call, so the reference it hands back lasts for
// the whole program.
const TableDefinition& empresasBIMTable();
const std::vector<RelationDefinition>& empresasBIMRelations();
const TableDefinition& refTecnicaBIMTable();
const TableDefinition& anteTecBIMTable();
const TableDefinition& certificacionBIMTable();
// The three tables hanging from a company's BIM record share the same relation back to it.
const std::vector<RelationDefinition>& bimDetailRelations();

}  // namespace zev
