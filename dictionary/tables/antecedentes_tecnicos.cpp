/*
 * Defines the track-record table and its alias over the same file, "antetec.tps", generating both
 * key lists from one macro so the two cannot differ except in prefix.
 */
#include "dictionary/tables/antecedentes_tecnicos.h"

#include "dictionary/tables/key_flags.h"

namespace zev {

using namespace key_flags;

// Both declarations of the file carry the same keys under their own prefix; the descriptions
// stay those of the track-record table, since they name the same orders of the same file.
#define ZEV_ANTECEDENTES_TECNICOS_KEYS(P)                            \
    {P ":CLAVERUT", {P ":RUT"}, kDuplicates, kSecondary, "Por RUT"}, \
        {P ":CLAVEEMPRESANUMERO",                                    \
         {P ":RUT", P ":NUMEROOBRA"},                                \
         kUnique,                                                    \
         kPrimary,                                                   \
         "Por EmpresaNumero"},                                       \
        {P ":CLAVECOMPLEJIDAD",                                      \
         {P ":COMPLEJIDAD"},                                         \
         kDuplicates,                                                \
         kSecondary,                                                 \
         "ANT:ClaveComplejidad"},

const TableDefinition& antecedentesTecnicosTable() {
    // The macro pastes its prefix onto each literal: with "ANT", P ":RUT" becomes "ANT:RUT"; the
    // trailing comma after its last key is allowed in the brace list.
    static const TableDefinition table("AntecedentesTecnicos", "antetec.tps",
                                       AntecedentesTecnicosRecord::layout(),
                                       {ZEV_ANTECEDENTES_TECNICOS_KEYS("ANT")});
    return table;
}

const std::vector<RelationDefinition>& antecedentesTecnicosRelations() {
    // Both relations are parents, Complejidades registered first; the alias table registers none,
    // as the dictionary shows.
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::parent("Complejidades"),
        RelationDefinition::parent("Empresas"),
    };
    return relations;
}

const TableDefinition& aliasAntecedentesTecnicosTable() {
    // Same file name and same keys under "ATT", so the alias reaches the same records through its
    // own record type.
    static const TableDefinition table("AliasAntecedentesTecnicos", "antetec.tps",
                                       AliasAntecedentesTecnicosRecord::layout(),
                                       {ZEV_ANTECEDENTES_TECNICOS_KEYS("ATT")});
    return table;
}

}  // namespace zev
