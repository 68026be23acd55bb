#include "dictionary/tables/empresas.h"

#include "dictionary/tables/key_flags.h"

namespace zev {

using namespace key_flags;
using enum RelationRule;

const TableDefinition& empresasTable() {
    static const TableDefinition table(
        "Empresas", "empresas.tps", EmpresasRecord::layout(),
        {
            {"EMP:CLAVERUT", {"EMP:RUT"}, kUnique, kPrimary, "Por Codigo"},
            {"EMP:CLAVERAZONSOCIAL",
             {"EMP:RAZONSOCIAL"},
             kDuplicates,
             kSecondary,
             "Por RazonSocial"},
            {"EMP:CLAVENOMBRECOMERCIAL",
             {"EMP:NOMBRECOMERCIAL"},
             kDuplicates,
             kSecondary,
             "Por NombreComercial"},
            // Named for the department, yet ordered by locality as the table files have it.
            {"EMP:CLAVEDEPARTAMENTO",
             {"EMP:LOCALIDAD"},
             kDuplicates,
             kSecondary,
             "Por Departamento"},
            {"EMP:CLAVETIPO", {"EMP:PROVEEDOROBRA"}, kDuplicates, kSecondary, "Por Tipo"},
            {"EMP:CLAVEGIRO", {"EMP:GIRO"}, kDuplicates, kSecondary, "Por Giro"},
        });
    return table;
}

// A company's RUT changes follow it into the records it owns, and those records keep the
// company from being deleted. Its bank accounts and BIM data follow a new RUT too (under the old
// one no window would show them and the transmission would skip them), yet neither keeps the
// company from being deleted nor goes with it.
const std::vector<RelationDefinition>& empresasRelations() {
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::child("EmpresasBIM", Cascade, None, "EBM:CLAVERUT",
                                  {{"EMP:RUT", "EBM:RUT"}}),
        RelationDefinition::child("Adjudicatario", Cascade, Restrict, "ADJ:CLAVEEMPRESA",
                                  {{"EMP:RUT", "ADJ:EMPRESA"}}),
        RelationDefinition::child("Actuaciones", Cascade, Restrict, "ACC:CLAVEEMPRESAREGISTRO",
                                  {{"EMP:RUT", "ACC:RUT"}}),
        // The relation back to the line of business sits amid the children: related tables
        // are opened and their rules carried out in registration order.
        RelationDefinition::parent("Giro"),
        RelationDefinition::child("SituacionEmpresa", Cascade, Restrict,
                                  "SIT:CLAVEEMPRESAREFERENCIA", {{"EMP:RUT", "SIT:CODIGO"}}),
        RelationDefinition::child("AntecedentesTecnicos", Cascade, Restrict, "ANT:CLAVERUT",
                                  {{"EMP:RUT", "ANT:RUT"}}),
        RelationDefinition::child("InformacionFinanciera", Cascade, Restrict, "INF:CLAVERUT",
                                  {{"EMP:RUT", "INF:RUT"}}),
        RelationDefinition::child("CuentasBancarias", Cascade, None, "CUE:CLAVERUT",
                                  {{"EMP:RUT", "CUE:RUT"}}),
    };
    return relations;
}

}  // namespace zev
