/*
 * Builds each server-side table as a mirror of its local definition. The local accessor is
 * evaluated as an argument, so the local table is built before its mirror. The mirror then gets
 * its own name, file name, layout, key labels, number list and driver kind. Every table here is a
 * function-local static made on first call. remoteTables gathers pointers to all eleven, which
 * stay valid because those statics live until program exit.
 */
#include "dictionary/tables/remote.h"

namespace zev {
namespace {

// Every mirror in this file passes this driver kind, while the mirrors in sent_copies.cpp pass
// none.
constexpr auto kRemote = TableDriverKind::Remote;

}  // namespace

const TableDefinition& ipdEmpresasTable() {
    // The second list is empty here. Where it is filled, as for the track-record tables below, it
    // has one entry per label, matched by position.
    static const TableDefinition table = TableDefinition::mirror(
        empresasTable(), "IPDEmpresas", "empresas.tps", IPDEmpresasRecord::layout(),
        {"Por Codigo", "Por RazonSocial", "Por NombreComercial", "Por Departamento", "Por Tipo",
         "Por Giro"},
        {}, kRemote);
    return table;
}

const TableDefinition& ipdAntecedentesTecnicosTable() {
    // {0, 2, 0} lines up by position with the three labels, giving the nonzero value to Por
    // EmpresaNumero only.
    static const TableDefinition table = TableDefinition::mirror(
        antecedentesTecnicosTable(), "IPDAntecedentesTecnicos", "antetec.tps",
        IPDAntecedentesTecnicosRecord::layout(),
        {"Por RUT", "Por EmpresaNumero", "IANT:ClaveComplejidad"}, {0, 2, 0}, kRemote);
    return table;
}

const TableDefinition& ipdInformacionFinancieraTable() {
    // The three labels follow the three keys of informacionFinancieraTable in order: Por Rut, Por
    // EmpresaFecha and ClaveRutFecha, with the last one's prefix changed from INF to IINF.
    static const TableDefinition table =
        TableDefinition::mirror(informacionFinancieraTable(), "IPDInformacionFinanciera",
                                "infofina.tps", IPDInformacionFinancieraRecord::layout(),
                                {"Por Rut", "Por EmpresaFecha", "IINF:ClaveRutFecha"}, {}, kRemote);
    return table;
}

const TableDefinition& ipdCuentasBancariasTable() {
    static const TableDefinition table =
        TableDefinition::mirror(cuentasBancariasTable(), "IPDCuentasBancarias", "cuentas.tps",
                                IPDCuentasBancariasRecord::layout(),
                                {"Por RUT", "Por EmpresaBanco", "Por EmpresaBancoTipoMoneda",
                                 "ClaveNroCuenta", "ICUE:ClaveEmpresaNroCuenta"},
                                {}, kRemote);
    return table;
}

const TableDefinition& ipdEmpresasBIMTable() {
    static const TableDefinition table = TableDefinition::mirror(
        empresasBIMTable(), "IPDEmpresasBIM", "empresasbim.tps", IPDEmpresasBIMRecord::layout(),
        {"Por Codigo", "Por RazonSocial", "Por NombreComercial", "Por Departamento"}, {}, kRemote);
    return table;
}

const TableDefinition& ipdRefTecnicaBIMTable() {
    // {0, 2} again gives the nonzero entry to the second label, IRTB:ClaveEmpresaNroCuenta.
    static const TableDefinition table = TableDefinition::mirror(
        refTecnicaBIMTable(), "IPDRefTecnicaBIM", "reftecbim.tps", IPDRefTecnicaBIMRecord::layout(),
        {"Por RUT", "IRTB:ClaveEmpresaNroCuenta"}, {0, 2}, kRemote);
    return table;
}

const TableDefinition& ipdAnteTecBIMTable() {
    static const TableDefinition table = TableDefinition::mirror(
        anteTecBIMTable(), "IPDAnteTecBIM", "Antetecbim.tps", IPDAnteTecBIMRecord::layout(),
        {"Por RUT", "IATB:ClaveEmpresaNroCuenta"}, {0, 2}, kRemote);
    return table;
}

const TableDefinition& ipdCertificacionBIMTable() {
    // Here the nonzero entry, 3, goes to the first label, ICBM:ClaveRutRegistroDocumento.
    static const TableDefinition table = TableDefinition::mirror(
        certificacionBIMTable(), "IPDCertificacionBIM", "CertBim.tps",
        IPDCertificacionBIMRecord::layout(),
        {"ICBM:ClaveRutRegistroDocumento", "ICBM:ClaveRutTipo"}, {3, 0}, kRemote);
    return table;
}

const TableDefinition& ipdHistoricoTransmisionTable() {
    static const TableDefinition table = TableDefinition::mirror(
        historicoTransmisionTable(), "IPDHistoricoTransmision", "HistoricoTransmision.tps",
        IPDHistoricoTransmisionRecord::layout(), {"Por Rut"}, {}, kRemote);
    return table;
}

const TableDefinition& ipdVersionTable() {
    // Mirrors the local version table and keeps its file name, Version.tps.
    static const TableDefinition table =
        TableDefinition::mirror(versionTable(), "IPDVersion", "Version.tps",
                                IPDVersionRecord::layout(), {"IVER:ClaveVersion"}, {}, kRemote);
    return table;
}

const TableDefinition& ipdSeguridadTable() {
    static const TableDefinition table =
        TableDefinition::mirror(seguridadTable(), "IPDSeguridad", "Seguridad.tps",
                                IPDSeguridadRecord::layout(), {"Por Usuario"}, {}, kRemote);
    return table;
}

const std::vector<const TableDefinition*>& remoteTables() {
    // Taking each address calls its accessor, so the first call here builds, in this order, every
    // mirror and local source not yet built.
    static const std::vector<const TableDefinition*> tables = {
        &ipdEmpresasTable(),
        &ipdAntecedentesTecnicosTable(),
        &ipdInformacionFinancieraTable(),
        &ipdCuentasBancariasTable(),
        &ipdEmpresasBIMTable(),
        &ipdRefTecnicaBIMTable(),
        &ipdAnteTecBIMTable(),
        &ipdCertificacionBIMTable(),
        &ipdHistoricoTransmisionTable(),
        &ipdVersionTable(),
        &ipdSeguridadTable(),
    };
    return tables;
}

}  // namespace zev
