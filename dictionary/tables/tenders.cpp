/*
 * Builds each tender table once, as a function-local static, and lists its relations. A relation
 * list mixes two kinds of entry. Child entries give the other table, the update and delete rules,
 * the other table's key and the field pairs to match. Parent entries give only the other table's
 * name. Each child entry here has a matching parent entry on the other side; for example, Llamados
 * lists Adjudicatario as a child and Adjudicatario lists Llamados as a parent.
 */
#include "dictionary/tables/tenders.h"

#include "dictionary/tables/key_flags.h"

namespace zev {

using namespace key_flags;
using enum RelationRule;

const TableDefinition& llamadosTable() {
    // Only LLA:ID is unique, and it is the primary key. The other four keys allow duplicates, so
    // two calls may share a state, name, body or closing date.
    static const TableDefinition table(
        "Llamados", "Llamados.tps", LlamadosRecord::layout(),
        {
            {"LLA:CLAVEESTADO", {"LLA:ESTADO"}, kDuplicates, kSecondary, "LLA:ClaveEstado"},
            {"LLA:CLAVEID", {"LLA:ID"}, kUnique, kPrimary, "Por ID"},
            {"LLA:CLAVENOMBRE", {"LLA:NOMBRE"}, kDuplicates, kSecondary, "Por Nombre"},
            {"LLA:CLAVECOMITENTE", {"LLA:COMITENTE"}, kDuplicates, kSecondary, "Por Comitente"},
            // Latest closing first.
            {"LLA:FECHALLAMADO", {"-LLA:FECHACIERRE"}, kDuplicates, kSecondary, "LLA:FechaLlamado"},
        });
    return table;
}

// A call's awards follow changes of its identifier and keep it from being deleted; its parent,
// the contracting body, is registered between its two children.
const std::vector<RelationDefinition>& llamadosRelations() {
    // ADJ:NUMEROLLAMADO is 25 bytes, as wide as LLA:ID. The Actuaciones link pairs LLA:ID with
    // ACC:LLAMADO and has no rule, so performance records neither follow the call's identifier nor
    // stop its deletion.
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::child("Adjudicatario", Cascade, Restrict, "ADJ:CLAVENUMERO",
                                  {{"LLA:ID", "ADJ:NUMEROLLAMADO"}}),
        RelationDefinition::parent("Comitentes"),
        RelationDefinition::child("Actuaciones", None, None, "ACC:CLAVELLAMADO",
                                  {{"LLA:ID", "ACC:LLAMADO"}}),
    };
    return relations;
}

const TableDefinition& comitentesTable() {
    // Both keys allow duplicates and neither is primary, so the definition does not hold a body's
    // name unique.
    static const TableDefinition table(
        "Comitentes", "Comitentes.tps", ComitentesRecord::layout(),
        {
            {"COM:CLAVECOMITENTES", {"COM:COMITENTE"}, kDuplicates, kSecondary, "Por Comitentes"},
            {"COM:CLAVEIDENTIFICADOR",
             {"COM:IDENTIFICADOR"},
             kDuplicates,
             kSecondary,
             "Por Identificador"},
        });
    return table;
}

const std::vector<RelationDefinition>& comitentesRelations() {
    // COM:COMITENTE is matched to LLA:COMITENTE through the LLA:CLAVECOMITENTE key, with no update
    // or delete rule.
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::child("Llamados", None, None, "LLA:CLAVECOMITENTE",
                                  {{"COM:COMITENTE", "LLA:COMITENTE"}}),
    };
    return relations;
}

const TableDefinition& adjudicatarioTable() {
    // Both keys allow duplicates: a company can win many calls and a call can have many winners,
    // and no key here stops the same pair being stored twice.
    static const TableDefinition table(
        "Adjudicatario", "Adjudicatario.tps", AdjudicatarioRecord::layout(),
        {
            {"ADJ:CLAVEEMPRESA", {"ADJ:EMPRESA"}, kDuplicates, kSecondary, "Por Empresa"},
            {"ADJ:CLAVENUMERO", {"ADJ:NUMEROLLAMADO"}, kDuplicates, kSecondary, "Por Numero"},
        });
    return table;
}

const std::vector<RelationDefinition>& adjudicatarioRelations() {
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::parent("Llamados"),
        RelationDefinition::parent("Empresas"),
    };
    return relations;
}

// Registration numbers are given within the company by the second component.
const TableDefinition& actuacionesTable() {
    // The primary key is unique on the pair, so REGISTRO 1 can exist under two different RUTs but
    // only once per RUT.
    static const TableDefinition table(
        "Actuaciones", "Actuaciones.tps", ActuacionesRecord::layout(),
        {
            {"ACC:CLAVEEMPRESAREGISTRO",
             {"ACC:RUT", "ACC:REGISTRO"},
             kUnique,
             kPrimary,
             "ACC:ClaveEmpresaRegistro",
             2},
            {"ACC:CLAVERUT", {"ACC:RUT"}, kDuplicates, kSecondary, "ACC:ClaveRut"},
            {"ACC:CLAVELLAMADO", {"ACC:LLAMADO"}, kDuplicates, kSecondary, "Por Llamado"},
        });
    return table;
}

// The documents follow a performance record's RUT and number and keep it from being deleted;
// they are registered between its two parents.
const std::vector<RelationDefinition>& actuacionesRelations() {
    // Cascade on update carries a change of ACC:RUT or ACC:REGISTRO to both DOC fields. The two
    // pairs are the first two of the three components of DOC:CLAVERUTREGISTRODOCUMENTO.
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::parent("Llamados"),
        RelationDefinition::child("Documentos", Cascade, Restrict, "DOC:CLAVERUTREGISTRODOCUMENTO",
                                  {{"ACC:RUT", "DOC:RUT"}, {"ACC:REGISTRO", "DOC:REGISTRO"}}),
        RelationDefinition::parent("Empresas"),
    };
    return relations;
}

const TableDefinition& situacionEmpresaTable() {
    // The key is unique on CODIGO plus REFERENCIA, so each company has at most one situation per
    // reference.
    static const TableDefinition table("SituacionEmpresa", "situa.tps",
                                       SituacionEmpresaRecord::layout(),
                                       {
                                           {"SIT:CLAVEEMPRESAREFERENCIA",
                                            {"SIT:CODIGO", "SIT:REFERENCIA"},
                                            kUnique,
                                            kPrimary,
                                            "SIT:ClaveEmpresaReferencia"},
                                       });
    return table;
}

const std::vector<RelationDefinition>& situacionEmpresaRelations() {
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::parent("Empresas"),
    };
    return relations;
}

const TableDefinition& documentosTable() {
    // The only key, over RUT, REGISTRO and ARCHIVO, allows duplicates, so one performance record
    // may list the same file twice.
    static const TableDefinition table("Documentos", "documentos.tps", DocumentosRecord::layout(),
                                       {
                                           {"DOC:CLAVERUTREGISTRODOCUMENTO",
                                            {"DOC:RUT", "DOC:REGISTRO", "DOC:ARCHIVO"},
                                            kDuplicates,
                                            kSecondary,
                                            "DOC:ClaveRutRegistroDocumento"},
                                       });
    return table;
}

const std::vector<RelationDefinition>& documentosRelations() {
    // Documentos only names Actuaciones here; the fields that link the two tables are given in
    // actuacionesRelations.
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::parent("Actuaciones"),
    };
    return relations;
}

}  // namespace zev
