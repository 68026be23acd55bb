/*
 * Defines each lookup table once, as a function-local static built on first call from its name,
 * file name, record layout and keys. Seven of the eight tables have only keys that allow
 * duplicates and no primary key, so the definitions do not stop repeated entries. Giro and
 * Complejidades also list a child relation that pairs one of their fields with a field of another
 * table, with None for both the update and delete rules.
 */
#include "dictionary/tables/lookups.h"

#include "dictionary/tables/key_flags.h"

namespace zev {

using namespace key_flags;
using enum RelationRule;

// Two lines of business may share a code but not a name.
const TableDefinition& giroTable() {
    // CLAVEGIRO is the table's primary key and is built on the same GIR:GIRO field that the
    // Empresas relation matches on.
    static const TableDefinition table(
        "Giro", "Giro.tps", GiroRecord::layout(),
        {
            {"GIR:CLAVECODIGO", {"GIR:CODIGO"}, kDuplicates, kSecondary, "GIR:ClaveCodigo"},
            {"GIR:CLAVEGIRO", {"GIR:GIRO"}, kUnique, kPrimary, "Por Giro"},
        });
    return table;
}

// Companies hold the name of their line of business, not its code; renaming a line of business
// leaves the companies as they were.
const std::vector<RelationDefinition>& giroRelations() {
    // The pair maps GIR:GIRO to EMP:GIRO, both Text 100, through the EMP:CLAVEGIRO key. Since the
    // delete rule is None, companies that name a line of business do not stop that line from being
    // deleted.
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::child("Empresas", None, None, "EMP:CLAVEGIRO",
                                  {{"GIR:GIRO", "EMP:GIRO"}}),
    };
    return relations;
}

const TableDefinition& geograficaTable() {
    // No key here is unique, so the same department and locality can be stored more than once. The
    // first key orders by department, then by locality.
    static const TableDefinition table("Geografica", "Geografica.tps", GeograficaRecord::layout(),
                                       {
                                           {"GEO:CLAVEBICACIONLOCALIZACION",
                                            {"GEO:DEPARTAMENTO", "GEO:LOCALIDAD"},
                                            kDuplicates,
                                            kSecondary,
                                            "GEO:CLAVEBICACIONLOCALIZACION"},
                                           {"GEO:CLAVEDEPARTAMENTO",
                                            {"GEO:DEPARTAMENTO"},
                                            kDuplicates,
                                            kSecondary,
                                            "Por Departamento"},
                                           {"GEO:CLAVELOCALIDAD",
                                            {"GEO:LOCALIDAD"},
                                            kDuplicates,
                                            kSecondary,
                                            "GEO:ClaveLocalidad"},
                                       });
    return table;
}

const TableDefinition& auxGeograficaTable() {
    // Uses the GEO1 field names of AuxGeograficaRecord and keeps only the main table's
    // department-and-locality key.
    static const TableDefinition table("AuxGeografica", "AuxGeografica.tps",
                                       AuxGeograficaRecord::layout(),
                                       {
                                           {"GEO1:CLAVEBICACIONLOCALIZACION",
                                            {"GEO1:DEPARTAMENTO", "GEO1:LOCALIDAD"},
                                            kDuplicates,
                                            kSecondary,
                                            "GEO1:CLAVEBICACIONLOCALIZACION"},
                                       });
    return table;
}

const TableDefinition& paisTable() {
    // Pais, Bancos, Complejidades, Version and Ayudas each have a single key on one field, and
    // each of these keys allows duplicates.
    static const TableDefinition table(
        "Pais", "Pais.TPS", PaisRecord::layout(),
        {{"PAS:CLAVEPAIS", {"PAS:PAIS"}, kDuplicates, kSecondary, "PAS:ClavePais"}});
    return table;
}

const TableDefinition& bancosTable() {
    static const TableDefinition table(
        "Bancos", "Bancos.tps", BancosRecord::layout(),
        {{"BAN:CLAVEBANCO", {"BAN:BANCO"}, kDuplicates, kSecondary, "Por Banco"}});
    return table;
}

const TableDefinition& complejidadesTable() {
    // Searches go by description only, because CODIGO has no key; the relation below also matches
    // on DESCRIPCION.
    static const TableDefinition table("Complejidades", "Complejidades.tps",
                                       ComplejidadesRecord::layout(),
                                       {{"COMP:CLAVEDESCRIPCION",
                                         {"COMP:DESCRIPCION"},
                                         kDuplicates,
                                         kSecondary,
                                         "Por Descripcion"}});
    return table;
}

// The track-record form stores a complexity code in ANT:COMPLEJIDAD; the relation only opens
// the two tables together.
const std::vector<RelationDefinition>& complejidadesRelations() {
    // ANT:CLAVECOMPLEJIDAD names the key on the track-record side, and the single field pair is
    // matched over it.
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::child("AntecedentesTecnicos", None, None, "ANT:CLAVECOMPLEJIDAD",
                                  {{"COMP:DESCRIPCION", "ANT:COMPLEJIDAD"}}),
    };
    return relations;
}

const TableDefinition& versionTable() {
    // ipdVersionTable in remote.cpp mirrors this definition under the IVER prefix.
    static const TableDefinition table(
        "Version", "Version.tps", VersionRecord::layout(),
        {{"VER:CLAVEVERSION", {"VER:VERSION"}, kDuplicates, kSecondary, "VER:ClaveVersion"}});
    return table;
}

const TableDefinition& ayudasTable() {
    // The help text itself is the AYU:AYUDA memo, and records are reached by AYU:TIPO.
    static const TableDefinition table(
        "Ayudas", "Ayudas.tps", AyudasRecord::layout(),
        {{"AYU:CLAVETIPO", {"AYU:TIPO"}, kDuplicates, kSecondary, "Por Tipo"}});
    return table;
}

}  // namespace zev
