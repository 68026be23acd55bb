// Where each table lives and how its fields are named: the file names are those of the files
// already delivered, and the prefixes name the fields in keys, relations and messages.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "dictionary/dictionary.h"

namespace zev {
namespace {

// One expected row of kFiles. The defaulted == lets EXPECT_EQ compare whole maps of these.
struct FileAndPrefix {
    std::string fileName;
    std::string prefix;
    bool operator==(const FileAndPrefix&) const = default;
};

// googletest finds this printer by argument-dependent lookup in the same namespace, so a failed
// map comparison shows readable rows instead of raw bytes.
void PrintTo(const FileAndPrefix& value, std::ostream* out) {
    *out << value.fileName << " " << value.prefix;
}

// AntecedentesTecnicos and AliasAntecedentesTecnicos both use antetec.tps, with different
// prefixes. TablesSharingAFileShareItsLayout checks that they read the file alike.
const std::map<std::string, FileAndPrefix> kFiles = {
    {"Empresas", {"empresas.tps", "EMP"}},
    {"AntecedentesTecnicos", {"antetec.tps", "ANT"}},
    {"EmpEnviado", {"Emp-Enviado.tps", "EMP1"}},
    {"AntEnviado", {"Ant-Enviado.tps", "ANTE"}},
    {"AliasAntecedentesTecnicos", {"antetec.tps", "ATT"}},
    {"InformacionFinanciera", {"infofina.tps", "INF"}},
    {"CuentasBancarias", {"cuentas.tps", "CUE"}},
    {"EmpresasBIM", {"empresasbim.tps", "EBM"}},
    {"RefTecnicaBIM", {"reftecbim.tps", "RTB"}},
    {"AnteTecBIM", {"Antetecbim.tps", "ATB"}},
    {"CertificacionBIM", {"CertBim.tps", "CBM"}},
    {"Seguridad", {"Seguridad.tps", "SEG"}},
    {"HistoricoTransmision", {"HistoricoTransmision.tps", "HIS"}},
    {"ConexionIPDriver", {"ConexIPD.tps", "CIP"}},
    {"Giro", {"Giro.tps", "GIR"}},
    {"Geografica", {"Geografica.tps", "GEO"}},
    {"Pais", {"Pais.TPS", "PAS"}},
    {"Bancos", {"Bancos.tps", "BAN"}},
    {"Complejidades", {"Complejidades.tps", "COMP"}},
    {"Version", {"Version.tps", "VER"}},
    {"Ayudas", {"Ayudas.tps", "AYU"}},
    {"AuxErrores", {"AuxEr.tps", "AER"}},
    {"AuxEmpresas", {"AuxEmpresas.tps", "AXEMP"}},
    {"AuxAntecedentesTecnicos", {"AuxAntetec.tps", "AXANT"}},
    {"AuxInformacionFinanciera", {"AuxInfoFinanciera.tps", "AIN"}},
    {"AuxGeografica", {"AuxGeografica.tps", "GEO1"}},
    {"Llamados", {"Llamados.tps", "LLA"}},
    {"Comitentes", {"Comitentes.tps", "COM"}},
    {"Adjudicatario", {"Adjudicatario.tps", "ADJ"}},
    {"Actuaciones", {"Actuaciones.tps", "ACC"}},
    {"SituacionEmpresa", {"situa.tps", "SIT"}},
    {"Documentos", {"documentos.tps", "DOC"}},
};

TEST(TableFilesTest, EveryTableHasItsFileAndPrefix) {
    std::map<std::string, FileAndPrefix> actual;
    for (const DictionaryEntry& entry : dictionaryTables()) {
        // The map is keyed by label, so two tables with the same label collapse into one entry
        // here. Extra or missing tables still fail the comparison.
        actual[entry.table.label()] = {entry.table.fileName(),
                                       std::string(entry.table.layout().prefix())};
    }
    EXPECT_EQ(actual, kFiles);
}

// Field names are looked up by prefix across tables, so two tables may not share one.
TEST(TableFilesTest, NoTwoTablesShareAPrefix) {
    std::set<std::string> seen;
    for (const DictionaryEntry& entry : dictionaryTables()) {
        // insert returns false for a prefix already seen, and the failure names the second table
        // that uses it.
        EXPECT_TRUE(seen.insert(std::string(entry.table.layout().prefix())).second)
            << entry.table.label();
    }
}

// Two declarations of one file must read its records alike, field for field.
TEST(TableFilesTest, TablesSharingAFileShareItsLayout) {
    // Keeps the first table declared for each file name. Every later table with that file is
    // compared against it, not against each other.
    std::map<std::string, const TableDefinition*> firstWithFile;
    for (const DictionaryEntry& entry : dictionaryTables()) {
        // When the file name is already present, emplace returns the existing entry, which is the
        // reference layout.
        const auto [first, isNew] = firstWithFile.emplace(entry.table.fileName(), &entry.table);
        if (isNew) {
            continue;
        }
        const RecordLayout& expected = first->second->layout();
        const RecordLayout& actual = entry.table.layout();
        // This is an ASSERT so the field loop below never indexes past the shorter of the two
        // layouts.
        ASSERT_EQ(actual.fields().size(), expected.fields().size()) << entry.table.label();
        for (std::size_t i = 0; i < actual.fields().size(); ++i) {
            EXPECT_EQ(actual.fields()[i].name, expected.fields()[i].name);
            EXPECT_EQ(actual.fields()[i].type, expected.fields()[i].type);
            EXPECT_EQ(actual.fields()[i].offset, expected.fields()[i].offset);
            EXPECT_EQ(actual.fields()[i].width, expected.fields()[i].width);
        }
        // Memos are compared by count only, not field by field.
        EXPECT_EQ(actual.memos().size(), expected.memos().size()) << entry.table.label();
    }
}

TEST(TableFilesTest, EveryTableIsLocalCreatedOnFirstOpenAndRetriesLocks) {
    for (const DictionaryEntry& entry : dictionaryTables()) {
        EXPECT_EQ(entry.table.driver(), TableDriverKind::Local) << entry.table.label();
        // lockRecover must be 10 for every table, alongside the local driver and create on first
        // open.
        EXPECT_TRUE(entry.table.create()) << entry.table.label();
        EXPECT_EQ(entry.table.lockRecover(), 10) << entry.table.label();
    }
}

}  // namespace
}  // namespace zev
