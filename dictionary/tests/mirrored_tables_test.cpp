/*
 * Checks that the remote tables and the sent copies of companies and track records are declared as
 * mirrors of their local tables. expectMirrors compares keys one by one: the label under the
 * mirror's own prefix, uniqueness, primacy, and each component's field name and direction. The
 * remote test adds per-table label, prefix, size, file name, driver, and one key's description and
 * auto-numbering. The sent-copy test checks the shorter layouts and a few fields each keeps or
 * drops.
 */
#include <gtest/gtest.h>

#include "dictionary/dictionary.h"
#include "dictionary/tables/remote.h"
#include "dictionary/tables/sent_copies.h"

namespace zev {
namespace {

// A table that mirrors another has the same keys, labelled with its own prefix, over the fields
// of the same names.
void expectMirrors(const TableDefinition& mirror, const TableDefinition& original) {
    // An ASSERT failure here returns from this helper only; the calling test goes on with its next
    // case.
    ASSERT_EQ(mirror.keys().size(), original.keys().size()) << mirror.label();
    const std::string prefix(mirror.layout().prefix());
    for (std::size_t k = 0; k < original.keys().size(); ++k) {
        const KeyDefinition& mine = mirror.keys()[k];
        const KeyDefinition& theirs = original.keys()[k];
        // Drops the original prefix and colon: "EMP:CLAVERUT" gives "CLAVERUT", which a remote
        // table must carry as "IEMP:CLAVERUT".
        const std::string bare = theirs.label.substr(theirs.label.find(':') + 1);
        EXPECT_EQ(mine.label, prefix + ":" + bare);
        EXPECT_EQ(mine.unique, theirs.unique) << mine.label;
        EXPECT_EQ(mine.primary, theirs.primary) << mine.label;
        ASSERT_EQ(mine.components.size(), theirs.components.size()) << mine.label;
        for (std::size_t c = 0; c < mine.components.size(); ++c) {
            // Components are matched by field name through each layout's own field list, so a
            // mirror may place the fields at other positions. Descriptions and auto-numbering are
            // not compared here.
            EXPECT_EQ(mirror.layout().fields()[mine.components[c].field].name,
                      original.layout().fields()[theirs.components[c].field].name);
            EXPECT_EQ(mine.components[c].ascending, theirs.components[c].ascending);
        }
    }
}

TEST(MirroredTables, RemoteTablesMirrorTheirLocalTables) {
    struct Case {
        const TableDefinition& remote;
        const char* local;
        const char* file;
        const char* description;  // of the second key, or the first when there is one
        unsigned autoNumber;      // of that key
    };
    const Case cases[] = {
        {ipdEmpresasTable(), "Empresas", "empresas.tps", "Por RazonSocial", 0},
        {ipdAntecedentesTecnicosTable(), "AntecedentesTecnicos", "antetec.tps", "Por EmpresaNumero",
         2},
        {ipdInformacionFinancieraTable(), "InformacionFinanciera", "infofina.tps",
         "Por EmpresaFecha", 0},
        {ipdCuentasBancariasTable(), "CuentasBancarias", "cuentas.tps", "Por EmpresaBanco", 0},
        {ipdEmpresasBIMTable(), "EmpresasBIM", "empresasbim.tps", "Por RazonSocial", 0},
        {ipdRefTecnicaBIMTable(), "RefTecnicaBIM", "reftecbim.tps", "IRTB:ClaveEmpresaNroCuenta",
         2},
        {ipdAnteTecBIMTable(), "AnteTecBIM", "Antetecbim.tps", "IATB:ClaveEmpresaNroCuenta", 2},
        {ipdCertificacionBIMTable(), "CertificacionBIM", "CertBim.tps", "ICBM:ClaveRutTipo", 0},
        {ipdHistoricoTransmisionTable(), "HistoricoTransmision", "HistoricoTransmision.tps",
         "Por Rut", 0},
        {ipdVersionTable(), "Version", "Version.tps", "IVER:ClaveVersion", 0},
        {ipdSeguridadTable(), "Seguridad", "Seguridad.tps", "Por Usuario", 0},
    };
    // Every remote table needs a case: adding one without a matching entry fails this count.
    ASSERT_EQ(remoteTables().size(), std::size(cases));
    for (const auto& c : cases) {
        const TableDefinition& local = findDictionaryTable(c.local)->table;
        // For example, "Empresas" must be mirrored by "IPDEmpresas".
        EXPECT_EQ(c.remote.label(), std::string("IPD") + c.local);
        // The prefix "EMP" becomes "IEMP", matching descriptions such as
        // "IRTB:ClaveEmpresaNroCuenta".
        EXPECT_EQ(c.remote.layout().prefix(), "I" + std::string(local.layout().prefix()));
        // Equal record sizes let the remote table read the same bytes as the local one.
        EXPECT_EQ(c.remote.layout().size(), local.layout().size());
        EXPECT_EQ(c.remote.fileName(), c.file);
        EXPECT_EQ(c.remote.driver(), TableDriverKind::Remote);
        // Tables with a single key, such as Seguridad, are checked on their first key.
        const KeyDefinition& key = c.remote.keys()[c.remote.keys().size() > 1 ? 1 : 0];
        EXPECT_EQ(key.description, c.description) << c.remote.label();
        EXPECT_EQ(key.autoNumber, c.autoNumber) << c.remote.label();
        expectMirrors(c.remote, local);
    }
    // CertificacionBIM has two keys, so its case checks the second. This line checks the first
    // key, whose third component is numbered.
    EXPECT_EQ(ipdCertificacionBIMTable().keys()[0].autoNumber, 3u);
}

TEST(MirroredTables, SentCopiesAreDeclaredWithTheirShorterLayouts) {
    // 2886 bytes, against the 3307 of the companies table, with the fields below left out.
    EXPECT_EQ(empEnviadoTable().layout().size(), 2886u);
    EXPECT_EQ(empEnviadoTable().fileName(), "Emp-Enviado.tps");
    // fieldIndex and memoIndex are tested as booleans, so a false result means the layout has no
    // such name.
    EXPECT_FALSE(empEnviadoTable().layout().fieldIndex("EMP1:RESPONSABLETECNICO"));
    EXPECT_FALSE(empEnviadoTable().layout().fieldIndex("EMP1:ADJUNTOTITULORT"));
    EXPECT_TRUE(empEnviadoTable().layout().memoIndex("EMP1:OBSERVACIONES"));
    EXPECT_EQ(empEnviadoTable().keys()[0].description, "Emp1:CLAVERUT");
    expectMirrors(empEnviadoTable(), findDictionaryTable("Empresas")->table);

    EXPECT_EQ(antEnviadoTable().layout().size(), 477u);
    EXPECT_EQ(antEnviadoTable().fileName(), "Ant-Enviado.tps");
    EXPECT_FALSE(antEnviadoTable().layout().fieldIndex("MONTOAMPLIACION"));
    EXPECT_EQ(antEnviadoTable().keys()[1].description, "AntE:ClaveEmpresaNumero");
    expectMirrors(antEnviadoTable(), findDictionaryTable("AntecedentesTecnicos")->table);
    // The lookup ignores case, so the label "EmpEnviado" is found as "empenviado".
    EXPECT_TRUE(findDictionaryTable("empenviado"));
}

}  // namespace
}  // namespace zev
