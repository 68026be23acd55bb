/*
 * Defines the two sent-copy tables as mirrors of the local company and track-record tables. Each
 * is built once on first call, with its own file name and key labels, and neither is given a
 * driver kind.
 */
#include "dictionary/tables/sent_copies.h"

namespace zev {

const TableDefinition& empEnviadoTable() {
    static const TableDefinition table = TableDefinition::mirror(
        empresasTable(), "EmpEnviado", "Emp-Enviado.tps", EmpEnviadoRecord::layout(),
        {"Emp1:CLAVERUT", "Emp1:CLAVERAZONSOCIAL", "Emp1:CLAVENOMBRECOMERCIAL",
         "Emp1:CLAVEDEPARTAMENTO", "Emp1:CLAVETIPO", "Emp1:CLAVEGIRO"},
        {});
    return table;
}

const TableDefinition& antEnviadoTable() {
    static const TableDefinition table = TableDefinition::mirror(
        antecedentesTecnicosTable(), "AntEnviado", "Ant-Enviado.tps", AntEnviadoRecord::layout(),
        {"AntE:ClaveRUT", "AntE:ClaveEmpresaNumero", "AntE:ClaveComplejidad"}, {});
    return table;
}

}  // namespace zev
