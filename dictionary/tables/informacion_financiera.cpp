/*
 * Builds the financial-statement table definition once, on first call, and names Empresas as its
 * parent.
 */
#include "dictionary/tables/informacion_financiera.h"

#include "dictionary/tables/key_flags.h"

namespace zev {

using namespace key_flags;

const TableDefinition& informacionFinancieraTable() {
    // Each key reads as name, components, unique flag, primary flag and label. The primary key is
    // unique on RUT plus balance date, so two statements of one company cannot share a date, while
    // CLAVEEMPRESAFECHA orders by date alone across companies.
    static const TableDefinition table(
        "InformacionFinanciera", "infofina.tps", InformacionFinancieraRecord::layout(),
        {
            {"INF:CLAVERUT", {"INF:RUT"}, kDuplicates, kSecondary, "Por Rut"},
            {"INF:CLAVEEMPRESAFECHA",
             {"INF:FECHABALANCE"},
             kDuplicates,
             kSecondary,
             "Por EmpresaFecha"},
            // A company's statements come newest first.
            {"INF:CLAVERUTFECHA",
             {"INF:RUT", "-INF:FECHABALANCE"},
             kUnique,
             kPrimary,
             "INF:ClaveRutFecha"},
        });
    return table;
}

const std::vector<RelationDefinition>& informacionFinancieraRelations() {
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::parent("Empresas"),
    };
    return relations;
}

}  // namespace zev
