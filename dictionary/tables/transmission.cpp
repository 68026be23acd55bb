/*
 * Builds each transmission table definition once, on its first call, as a function-local static,
 * and returns a reference that stays valid for the rest of the program. The credentials and
 * history keys accept duplicates and are secondary. The connection key is unique and primary.
 */
#include "dictionary/tables/transmission.h"

#include "dictionary/tables/key_flags.h"

namespace zev {

using namespace key_flags;

const TableDefinition& seguridadTable() {
    static const TableDefinition table(
        "Seguridad", "Seguridad.tps", SeguridadRecord::layout(),
        {{"SEG:CLAVEUSUARIO", {"SEG:USUARIO"}, kDuplicates, kSecondary, "Por Usuario"}});
    return table;
}

const TableDefinition& historicoTransmisionTable() {
    static const TableDefinition table(
        "HistoricoTransmision", "HistoricoTransmision.tps", HistoricoTransmisionRecord::layout(),
        {{"HIS:CLAVERUT", {"HIS:RUT"}, kDuplicates, kSecondary, "Por Rut"}});
    return table;
}

const TableDefinition& conexionIPDriverTable() {
    static const TableDefinition table(
        "ConexionIPDriver", "ConexIPD.tps", ConexionIPDriverRecord::layout(),
        {{"CIP:CLAVEREGISTRO", {"CIP:REGISTRO"}, kUnique, kPrimary, "CIP:CLAVEREGISTRO"}});
    return table;
}

}  // namespace zev
