/*
 * Builds, on the first call, the one list of dictionary entries that every caller shares, and
 * looks entries up by label. Entries hold references to their table definitions and relation
 * vectors, so each of those is a function-level static that lives for the whole program.
 */
#include "dictionary/dictionary.h"

#include "dictionary/tables/antecedentes_tecnicos.h"
#include "dictionary/tables/bim.h"
#include "dictionary/tables/cuentas_bancarias.h"
#include "dictionary/tables/empresas.h"
#include "dictionary/tables/informacion_financiera.h"
#include "dictionary/tables/lookups.h"
#include "dictionary/tables/sent_copies.h"
#include "dictionary/tables/tenders.h"
#include "dictionary/tables/transmission.h"
#include "dictionary/tables/work_tables.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

// DictionaryEntry keeps a reference, so tables without relations need one lasting empty vector
// rather than a temporary.
const std::vector<RelationDefinition>& noRelations() {
    static const std::vector<RelationDefinition> none;
    return none;
}

}  // namespace

const std::vector<DictionaryEntry>& dictionaryTables() {
    // Initialized once, on first use, by the language's thread-safe static initialization; the
    // three BIM detail entries share one relation vector.
    static const std::vector<DictionaryEntry> entries = {
        {empresasTable(), empresasRelations()},
        {antecedentesTecnicosTable(), antecedentesTecnicosRelations()},
        // The second handle on the track-record file scans works; it registers no relation.
        {aliasAntecedentesTecnicosTable(), noRelations(), "AntecedentesTecnicos"},
        {informacionFinancieraTable(), informacionFinancieraRelations()},
        {cuentasBancariasTable(), cuentasBancariasRelations()},
        {empresasBIMTable(), empresasBIMRelations()},
        {refTecnicaBIMTable(), bimDetailRelations()},
        {anteTecBIMTable(), bimDetailRelations()},
        {certificacionBIMTable(), bimDetailRelations()},
        {seguridadTable(), noRelations()},
        {historicoTransmisionTable(), noRelations()},
        {conexionIPDriverTable(), noRelations()},
        {giroTable(), giroRelations()},
        {geograficaTable(), noRelations()},
        {paisTable(), noRelations()},
        {bancosTable(), noRelations()},
        {complejidadesTable(), complejidadesRelations()},
        {versionTable(), noRelations()},
        {ayudasTable(), noRelations()},
        {auxErroresTable(), noRelations()},
        {auxEmpresasTable(), noRelations()},
        {auxAntecedentesTecnicosTable(), noRelations()},
        {auxInformacionFinancieraTable(), noRelations()},
        {auxGeograficaTable(), noRelations()},
        {llamadosTable(), llamadosRelations()},
        {comitentesTable(), comitentesRelations()},
        {adjudicatarioTable(), adjudicatarioRelations()},
        {actuacionesTable(), actuacionesRelations()},
        {situacionEmpresaTable(), situacionEmpresaRelations()},
        {documentosTable(), documentosRelations()},
        {empEnviadoTable(), noRelations()},
        {antEnviadoTable(), noRelations()},
    };
    return entries;
}

const DictionaryEntry* findDictionaryTable(std::string_view label) {
    for (const DictionaryEntry& entry : dictionaryTables()) {
        // ASCII letters are compared without case and the first match is returned, a pointer into
        // the static list that stays valid for the program's life; an unknown label gives nullptr.
        if (text::equalsIgnoringAsciiCase(entry.table.label(), label)) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace zev
