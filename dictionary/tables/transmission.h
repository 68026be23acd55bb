#pragma once
// The tables of the transmission: the local credentials, the history of transmissions and the
// remote connection settings.

#include "runtime/core/record_layout.h"
#include "runtime/tables/table_definition.h"

namespace zev {

// The user name is the company's RUT, of which 15 characters are kept.
#define ZEV_SEGURIDAD_FIELDS(F) \
    F(USUARIO, Text, 15)        \
    F(CONTRASENA, Text, 20)     \
    F(BIM, Byte, 1)
ZEV_DECLARE_RECORD(SeguridadRecord, "SEG", ZEV_SEGURIDAD_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(SeguridadRecord) == 36);

#define ZEV_HISTORICO_TRANSMISION_FIELDS(F) \
    F(RUT, Text, 20)                        \
    F(FECHA, Date, 4)                       \
    F(HORA, Time, 4)
ZEV_DECLARE_RECORD(HistoricoTransmisionRecord, "HIS", ZEV_HISTORICO_TRANSMISION_FIELDS,
                   ZEV_NO_MEMOS)
static_assert(sizeof(HistoricoTransmisionRecord) == 28);

// A single record; IPDUSERNZME is the user name field as the table files spell it.
#define ZEV_CONEXION_IPDRIVER_FIELDS(F) \
    F(REGISTRO, Byte, 1)                \
    F(CONEXIONACTIVA, Byte, 1)          \
    F(IPDDATAMANAGER, Text, 50)         \
    F(IPDHOSTNAME, Text, 50)            \
    F(IPDPUERTO, Text, 20)              \
    F(IPDUSERNZME, Text, 20)            \
    F(IPDPASSWORD, Text, 20)
ZEV_DECLARE_RECORD(ConexionIPDriverRecord, "CIP", ZEV_CONEXION_IPDRIVER_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(ConexionIPDriverRecord) == 162);

const TableDefinition& seguridadTable();
const TableDefinition& historicoTransmisionTable();
const TableDefinition& conexionIPDriverTable();

}  // namespace zev
