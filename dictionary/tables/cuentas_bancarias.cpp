/*
 * Defines the bank-account table, its five keys and its single parent relation to Empresas.
 */
#include "dictionary/tables/cuentas_bancarias.h"

#include "dictionary/tables/key_flags.h"

namespace zev {

using namespace key_flags;

const TableDefinition& cuentasBancariasTable() {
    // Only the (RUT, NROCUENTA) key is unique, so an account number may repeat across companies
    // but not within one; the bank keys and the number key order accounts across all companies,
    // since RUT is not among their components.
    static const TableDefinition table(
        "CuentasBancarias", "cuentas.tps", CuentasBancariasRecord::layout(),
        {
            {"CUE:CLAVERUT", {"CUE:RUT"}, kDuplicates, kSecondary, "Por RUT"},
            {"CUE:CLAVEEMPRESABANCO", {"CUE:BANCO"}, kDuplicates, kSecondary, "Por EmpresaBanco"},
            {"CUE:CLAVEEMPRESABANCOTIPOMONEDA",
             {"CUE:BANCO", "CUE:TIPO", "CUE:MONEDA"},
             kDuplicates,
             kSecondary,
             "Por EmpresaBancoTipoMoneda"},
            {"CUE:CLAVENROCUENTA", {"CUE:NROCUENTA"}, kDuplicates, kSecondary, "ClaveNroCuenta"},
            {"CUE:CLAVEEMPRESANROCUENTA",
             {"CUE:RUT", "CUE:NROCUENTA"},
             kUnique,
             kSecondary,
             "CUE:ClaveEmpresaNroCuenta"},
        });
    return table;
}

const std::vector<RelationDefinition>& cuentasBancariasRelations() {
    static const std::vector<RelationDefinition> relations = {
        RelationDefinition::parent("Empresas"),
    };
    return relations;
}

}  // namespace zev
