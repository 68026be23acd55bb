// Record sizes and memos as the table files have them: a layout that drifts from them would
// read every existing file wrongly.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "dictionary/dictionary.h"

namespace zev {
namespace {

// Label to fixed record size in bytes, memos excluded: AuxEmpresas is 1505 even though it also
// carries a 1000-byte memo. The map must list every dictionary table and no others.
const std::map<std::string, std::size_t> kRecordSizes = {
    {"Empresas", 3307},
    {"AntecedentesTecnicos", 485},
    {"EmpEnviado", 2886},
    {"AntEnviado", 477},
    {"AliasAntecedentesTecnicos", 485},
    {"InformacionFinanciera", 290},
    {"CuentasBancarias", 284},
    {"EmpresasBIM", 2333},
    {"RefTecnicaBIM", 1179},
    {"AnteTecBIM", 1183},
    {"CertificacionBIM", 466},
    {"Seguridad", 36},
    {"HistoricoTransmision", 28},
    {"ConexionIPDriver", 162},
    {"Giro", 105},
    {"Geografica", 60},
    {"Pais", 20},
    {"Bancos", 30},
    {"Complejidades", 56},
    {"Version", 10},
    {"Ayudas", 20},
    {"AuxErrores", 62},
    {"AuxEmpresas", 1505},
    {"AuxAntecedentesTecnicos", 477},
    {"AuxInformacionFinanciera", 370},
    {"AuxGeografica", 60},
    {"Llamados", 437},
    {"Comitentes", 190},
    {"Adjudicatario", 45},
    {"Actuaciones", 1266},
    {"SituacionEmpresa", 446},
    {"Documentos", 457},
};

// Memo name with prefix -> maximum size; every other table has none.
const std::map<std::string, std::uint32_t> kMemos = {
    {"EMP:OBSERVACIONES", 1000},   {"INF:OBSERVACIONES", 1000}, {"AYU:AYUDA", 5000},
    {"AXEMP:OBSERVACIONES", 1000}, {"AIN:OBSERVACIONES", 1000}, {"EMP1:OBSERVACIONES", 1000},
};

TEST(RecordSizesTest, EveryTableHasTheSizeOfItsFiles) {
    std::map<std::string, std::size_t> actual;
    for (const DictionaryEntry& entry : dictionaryTables()) {
        // If two tables shared a label, the later one would overwrite the earlier here, and the
        // comparison would see one entry short.
        actual[entry.table.label()] = entry.table.layout().size();
    }
    EXPECT_EQ(actual, kRecordSizes);
}

// Each memo is keyed by prefix and name, for example "AXEMP:OBSERVACIONES". Tables without memos
// add nothing, so a memo added anywhere, or a changed maximum, fails the comparison.
TEST(RecordSizesTest, MemosHaveTheirMaximumSizes) {
    std::map<std::string, std::uint32_t> actual;
    for (const DictionaryEntry& entry : dictionaryTables()) {
        const RecordLayout& layout = entry.table.layout();
        for (const MemoDescriptor& memo : layout.memos()) {
            actual[std::string(layout.prefix()) + ":" + std::string(memo.name)] = memo.maxSize;
        }
    }
    EXPECT_EQ(actual, kMemos);
}

}  // namespace
}  // namespace zev
