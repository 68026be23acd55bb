/*
 * Builds the four scratch table definitions, each once on its first call, and hands out references
 * that live for the rest of the program. Each key entry gives, in this order: its label, its
 * component fields in sort order, whether it accepts duplicates, whether it is primary, and the
 * description that lists show.
 */
#include "dictionary/tables/work_tables.h"

#include "dictionary/tables/key_flags.h"

namespace zev {

using namespace key_flags;

// The only key is unique but secondary, so this table has no primary key. Its description is the
// label in mixed case rather than a "Por ..." phrase.
const TableDefinition& auxErroresTable() {
    static const TableDefinition table(
        "AuxErrores", "AuxEr.tps", AuxErroresRecord::layout(),
        {{"AER:CLAVEID", {"AER:ID"}, kUnique, kSecondary, "AER:ClaveId"}});
    return table;
}

// Only the RUT key refuses duplicates and is primary. The department key sorts by LOCALIDAD, the
// same field EMP:CLAVEDEPARTAMENTO uses.
const TableDefinition& auxEmpresasTable() {
    static const TableDefinition table(
        "AuxEmpresas", "AuxEmpresas.tps", AuxEmpresasRecord::layout(),
        {
            {"AXEMP:CLAVERUT", {"AXEMP:RUT"}, kUnique, kPrimary, "Por Codigo"},
            {"AXEMP:CLAVERAZONSOCIAL",
             {"AXEMP:RAZONSOCIAL"},
             kDuplicates,
             kSecondary,
             "Por RazonSocial"},
            {"AXEMP:CLAVENOMBRECOMERCIAL",
             {"AXEMP:NOMBRECOMERCIAL"},
             kDuplicates,
             kSecondary,
             "Por NombreComercial"},
            {"AXEMP:CLAVEDEPARTAMENTO",
             {"AXEMP:LOCALIDAD"},
             kDuplicates,
             kSecondary,
             "Por Departamento"},
            {"AXEMP:CLAVETIPO", {"AXEMP:PROVEEDOROBRA"}, kDuplicates, kSecondary, "Por Tipo"},
            {"AXEMP:CLAVEGIRO", {"AXEMP:GIRO"}, kDuplicates, kSecondary, "Por Giro"},
        });
    return table;
}

// Unlike the track-record table, the work number alone is the unique key here.
const TableDefinition& auxAntecedentesTecnicosTable() {
    // Two entries with the same work number but different RUTs collide on the primary key. The RUT
    // key accepts duplicates, so one company can hold many entries.
    static const TableDefinition table(
        "AuxAntecedentesTecnicos", "AuxAntetec.tps", AuxAntecedentesTecnicosRecord::layout(),
        {
            {"AXANT:CLAVERUT", {"AXANT:RUT"}, kDuplicates, kSecondary, "Por RUT"},
            {"AXANT:CLAVEEMPRESANUMERO",
             {"AXANT:NUMEROOBRA"},
             kUnique,
             kPrimary,
             "Por EmpresaNumero"},
        });
    return table;
}

// The primary key sorts by balance date first and then RUT, so a company can keep only one
// statement per date. Two companies can still share a date.
const TableDefinition& auxInformacionFinancieraTable() {
    static const TableDefinition table(
        "AuxInformacionFinanciera", "AuxInfoFinanciera.tps",
        AuxInformacionFinancieraRecord::layout(),
        {
            {"AIN:CLAVERUT", {"AIN:RUT"}, kDuplicates, kSecondary, "Por Rut"},
            {"AIN:CLAVEEMPRESAFECHA",
             {"AIN:FECHABALANCE", "AIN:RUT"},
             kUnique,
             kPrimary,
             "Por EmpresaFecha"},
        });
    return table;
}

}  // namespace zev
