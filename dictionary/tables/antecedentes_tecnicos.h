#pragma once
// The company's technical track record, and a second declaration of the same file that lets a
// procedure read another work without disturbing the record being edited.

#include <vector>

#include "framework/relation_definition.h"
#include "runtime/core/record_layout.h"
#include "runtime/tables/table_definition.h"

namespace zev {

// A1 and A2 describe the first and second extension of the contract.
#define ZEV_ANT_ENVIADO_FIELDS(F)     \
    F(RUT, Text, 20)                  \
    F(NUMEROOBRA, Text, 20)           \
    F(TIPO, Text, 40)                 \
    F(OBRANUEVA, Byte, 1)             \
    F(VIALIDAD, Byte, 1)              \
    F(REFORMA, Byte, 1)               \
    F(PREFABRICADOS, Byte, 1)         \
    F(ESPACIOSEXTERIORES, Byte, 1)    \
    F(OTRO, Byte, 1)                  \
    F(INFRAESTRUCTURAURBANA, Byte, 1) \
    F(DENOMINACION, Text, 40)         \
    F(CONTRATANTE, Text, 40)          \
    F(PROPIETARIO, Text, 40)          \
    F(FECHACONTRATO, Date, 4)         \
    F(PLAZOCONTRACTUAL, Long, 4)      \
    F(FECHARECEPCION, Date, 4)        \
    F(VALORCONTRATO, Real, 8)         \
    F(MONTOIMPONIBLE, Real, 8)        \
    F(AREAINVOLUCRADA, Real, 8)       \
    F(CARACTECNICAS, Text, 30)        \
    F(COMPLEJIDAD, Text, 30)          \
    F(ROL, Text, 25)                  \
    F(CONTRATISTAPRINCIPAL, Text, 30) \
    F(TECNICO, Text, 25)              \
    F(ESTADO, Text, 20)               \
    F(AMPLIACION, Text, 2)            \
    F(PLAZOADICIONALA1, Long, 4)      \
    F(FECHACONTRATOA1, Date, 4)       \
    F(FECHARECEPCIONA1, Date, 4)      \
    F(VALORCONTRATOA1, Real, 8)       \
    F(MONTOIMPONIBLEA1, Real, 8)      \
    F(AREAINVOLUCRADAA1, Real, 8)     \
    F(PLAZOADICIONALA2, Long, 4)      \
    F(FECHACONTRATOA2, Date, 4)       \
    F(FECHARECEPCIONA2, Date, 4)      \
    F(VALORCONTRATOA2, Real, 8)       \
    F(MONTOIMPONIBLEA2, Real, 8)      \
    F(AREAINVOLUCRADAA2, Real, 8)
// The sent copy of the table has every field but the last.
#define ZEV_ANTECEDENTES_TECNICOS_FIELDS(F) \
    ZEV_ANT_ENVIADO_FIELDS(F)               \
    F(MONTOAMPLIACION, Real, 8)
ZEV_DECLARE_RECORD(AntecedentesTecnicosRecord, "ANT", ZEV_ANTECEDENTES_TECNICOS_FIELDS,
                   ZEV_NO_MEMOS)
static_assert(sizeof(AntecedentesTecnicosRecord) == 485);
ZEV_DECLARE_RECORD(AliasAntecedentesTecnicosRecord, "ATT", ZEV_ANTECEDENTES_TECNICOS_FIELDS,
                   ZEV_NO_MEMOS)
static_assert(sizeof(AliasAntecedentesTecnicosRecord) == 485);

const TableDefinition& antecedentesTecnicosTable();
const std::vector<RelationDefinition>& antecedentesTecnicosRelations();
const TableDefinition& aliasAntecedentesTecnicosTable();

}  // namespace zev
