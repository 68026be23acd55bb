// Keys: their components in order and direction, which ones are unique, primary or numbered
// automatically, and that the second declaration of the track-record file mirrors the first.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"

namespace zev {
namespace {

using Components = std::vector<std::string>;

// Key label -> its components; a leading "-" marks a descending one.
const std::map<std::string, Components> kKeyComponents = {
    {"EMP:CLAVERUT", {"EMP:RUT"}},
    {"EMP:CLAVERAZONSOCIAL", {"EMP:RAZONSOCIAL"}},
    {"EMP:CLAVENOMBRECOMERCIAL", {"EMP:NOMBRECOMERCIAL"}},
    {"EMP:CLAVEDEPARTAMENTO", {"EMP:LOCALIDAD"}},
    {"EMP:CLAVETIPO", {"EMP:PROVEEDOROBRA"}},
    {"EMP:CLAVEGIRO", {"EMP:GIRO"}},
    {"ANT:CLAVERUT", {"ANT:RUT"}},
    {"ANT:CLAVEEMPRESANUMERO", {"ANT:RUT", "ANT:NUMEROOBRA"}},
    {"ANT:CLAVECOMPLEJIDAD", {"ANT:COMPLEJIDAD"}},
    {"EMP1:CLAVERUT", {"EMP1:RUT"}},
    {"EMP1:CLAVERAZONSOCIAL", {"EMP1:RAZONSOCIAL"}},
    {"EMP1:CLAVENOMBRECOMERCIAL", {"EMP1:NOMBRECOMERCIAL"}},
    {"EMP1:CLAVEDEPARTAMENTO", {"EMP1:LOCALIDAD"}},
    {"EMP1:CLAVETIPO", {"EMP1:PROVEEDOROBRA"}},
    {"EMP1:CLAVEGIRO", {"EMP1:GIRO"}},
    {"ANTE:CLAVERUT", {"ANTE:RUT"}},
    {"ANTE:CLAVEEMPRESANUMERO", {"ANTE:RUT", "ANTE:NUMEROOBRA"}},
    {"ANTE:CLAVECOMPLEJIDAD", {"ANTE:COMPLEJIDAD"}},
    {"ATT:CLAVERUT", {"ATT:RUT"}},
    {"ATT:CLAVEEMPRESANUMERO", {"ATT:RUT", "ATT:NUMEROOBRA"}},
    {"ATT:CLAVECOMPLEJIDAD", {"ATT:COMPLEJIDAD"}},
    {"INF:CLAVERUT", {"INF:RUT"}},
    {"INF:CLAVEEMPRESAFECHA", {"INF:FECHABALANCE"}},
    {"INF:CLAVERUTFECHA", {"INF:RUT", "-INF:FECHABALANCE"}},
    {"CUE:CLAVERUT", {"CUE:RUT"}},
    {"CUE:CLAVEEMPRESABANCO", {"CUE:BANCO"}},
    {"CUE:CLAVEEMPRESABANCOTIPOMONEDA", {"CUE:BANCO", "CUE:TIPO", "CUE:MONEDA"}},
    {"CUE:CLAVENROCUENTA", {"CUE:NROCUENTA"}},
    {"CUE:CLAVEEMPRESANROCUENTA", {"CUE:RUT", "CUE:NROCUENTA"}},
    {"EBM:CLAVERUT", {"EBM:RUT"}},
    {"EBM:CLAVERAZONSOCIAL", {"EBM:RAZONSOCIAL"}},
    {"EBM:CLAVENOMBRECOMERCIAL", {"EBM:NOMBRECOMERCIAL"}},
    {"EBM:CLAVEDEPARTAMENTO", {"EBM:LOCALIDAD"}},
    {"RTB:CLAVERUT", {"RTB:RUT"}},
    {"RTB:CLAVEEMPRESANROCUENTA", {"RTB:RUT", "RTB:ID"}},
    {"ATB:CLAVERUT", {"ATB:RUT"}},
    {"ATB:CLAVEEMPRESANROCUENTA", {"ATB:RUT", "ATB:ID"}},
    {"CBM:CLAVERUTREGISTRODOCUMENTO", {"CBM:RUT", "CBM:REGISTRO", "CBM:ARCHIVO"}},
    {"CBM:CLAVERUTTIPO", {"CBM:RUT", "CBM:TIPO"}},
    {"SEG:CLAVEUSUARIO", {"SEG:USUARIO"}},
    {"HIS:CLAVERUT", {"HIS:RUT"}},
    {"CIP:CLAVEREGISTRO", {"CIP:REGISTRO"}},
    {"GIR:CLAVECODIGO", {"GIR:CODIGO"}},
    {"GIR:CLAVEGIRO", {"GIR:GIRO"}},
    {"GEO:CLAVEBICACIONLOCALIZACION", {"GEO:DEPARTAMENTO", "GEO:LOCALIDAD"}},
    {"GEO:CLAVEDEPARTAMENTO", {"GEO:DEPARTAMENTO"}},
    {"GEO:CLAVELOCALIDAD", {"GEO:LOCALIDAD"}},
    {"PAS:CLAVEPAIS", {"PAS:PAIS"}},
    {"BAN:CLAVEBANCO", {"BAN:BANCO"}},
    {"COMP:CLAVEDESCRIPCION", {"COMP:DESCRIPCION"}},
    {"VER:CLAVEVERSION", {"VER:VERSION"}},
    {"AYU:CLAVETIPO", {"AYU:TIPO"}},
    {"AER:CLAVEID", {"AER:ID"}},
    {"AXEMP:CLAVERUT", {"AXEMP:RUT"}},
    {"AXEMP:CLAVERAZONSOCIAL", {"AXEMP:RAZONSOCIAL"}},
    {"AXEMP:CLAVENOMBRECOMERCIAL", {"AXEMP:NOMBRECOMERCIAL"}},
    {"AXEMP:CLAVEDEPARTAMENTO", {"AXEMP:LOCALIDAD"}},
    {"AXEMP:CLAVETIPO", {"AXEMP:PROVEEDOROBRA"}},
    {"AXEMP:CLAVEGIRO", {"AXEMP:GIRO"}},
    {"AXANT:CLAVERUT", {"AXANT:RUT"}},
    {"AXANT:CLAVEEMPRESANUMERO", {"AXANT:NUMEROOBRA"}},
    {"AIN:CLAVERUT", {"AIN:RUT"}},
    {"AIN:CLAVEEMPRESAFECHA", {"AIN:FECHABALANCE", "AIN:RUT"}},
    {"GEO1:CLAVEBICACIONLOCALIZACION", {"GEO1:DEPARTAMENTO", "GEO1:LOCALIDAD"}},
    {"LLA:CLAVEESTADO", {"LLA:ESTADO"}},
    {"LLA:CLAVEID", {"LLA:ID"}},
    {"LLA:CLAVENOMBRE", {"LLA:NOMBRE"}},
    {"LLA:CLAVECOMITENTE", {"LLA:COMITENTE"}},
    {"LLA:FECHALLAMADO", {"-LLA:FECHACIERRE"}},
    {"COM:CLAVECOMITENTES", {"COM:COMITENTE"}},
    {"COM:CLAVEIDENTIFICADOR", {"COM:IDENTIFICADOR"}},
    {"ADJ:CLAVEEMPRESA", {"ADJ:EMPRESA"}},
    {"ADJ:CLAVENUMERO", {"ADJ:NUMEROLLAMADO"}},
    {"ACC:CLAVEEMPRESAREGISTRO", {"ACC:RUT", "ACC:REGISTRO"}},
    {"ACC:CLAVERUT", {"ACC:RUT"}},
    {"ACC:CLAVELLAMADO", {"ACC:LLAMADO"}},
    {"SIT:CLAVEEMPRESAREFERENCIA", {"SIT:CODIGO", "SIT:REFERENCIA"}},
    {"DOC:CLAVERUTREGISTRODOCUMENTO", {"DOC:RUT", "DOC:REGISTRO", "DOC:ARCHIVO"}},
};

// Keys that refuse duplicates; every other key accepts them.
const std::set<std::string> kUniqueKeys = {
    "EMP:CLAVERUT",
    "ANT:CLAVEEMPRESANUMERO",
    "EMP1:CLAVERUT",
    "ANTE:CLAVEEMPRESANUMERO",
    "ATT:CLAVEEMPRESANUMERO",
    "INF:CLAVERUTFECHA",
    "CUE:CLAVEEMPRESANROCUENTA",
    "EBM:CLAVERUT",
    "RTB:CLAVEEMPRESANROCUENTA",
    "ATB:CLAVEEMPRESANROCUENTA",
    "CIP:CLAVEREGISTRO",
    "GIR:CLAVEGIRO",
    "AER:CLAVEID",
    "AXEMP:CLAVERUT",
    "AXANT:CLAVEEMPRESANUMERO",
    "AIN:CLAVEEMPRESAFECHA",
    "LLA:CLAVEID",
    "ACC:CLAVEEMPRESAREGISTRO",
    "SIT:CLAVEEMPRESAREFERENCIA",
};

// Unique keys that are not primary: the bank account, the BIM entries and the error list.
const std::set<std::string> kUniqueButNotPrimary = {
    "CUE:CLAVEEMPRESANROCUENTA",
    "RTB:CLAVEEMPRESANROCUENTA",
    "ATB:CLAVEEMPRESANROCUENTA",
    "AER:CLAVEID",
};

// Key label -> the 1-based component the file manager numbers.
const std::map<std::string, unsigned> kAutoNumbered = {
    {"RTB:CLAVEEMPRESANROCUENTA", 2},
    {"ATB:CLAVEEMPRESANROCUENTA", 2},
    {"CBM:CLAVERUTREGISTRODOCUMENTO", 3},
    {"ACC:CLAVEEMPRESAREGISTRO", 2},
};

// Turns a key into the strings kKeyComponents uses: each component becomes its qualified field
// name, with a leading "-" when it is descending. For example, INF:CLAVERUTFECHA gives {"INF:RUT",
// "-INF:FECHABALANCE"}.
Components describe(const TableDefinition& table, const KeyDefinition& key) {
    Components components;
    for (const KeyComponent& component : key.components) {
        components.push_back((component.ascending ? "" : "-") +
                             table.layout().qualifiedName(component.field));
    }
    return components;
}

// Comparing whole maps makes a missing or extra key fail, as well as a component that is
// reordered, renamed or has its direction flipped.
TEST(KeysTest, EveryKeyHasItsComponentsInOrderAndDirection) {
    std::map<std::string, Components> actual;
    for (const DictionaryEntry& entry : dictionaryTables()) {
        for (const KeyDefinition& key : entry.table.keys()) {
            // emplace keeps the first entry when a label repeats. The later key's components are
            // then never compared, so the reuse itself is reported here.
            EXPECT_TRUE(actual.emplace(key.label, describe(entry.table, key)).second)
                << "key declared twice: " << key.label;
        }
    }
    EXPECT_EQ(actual, kKeyComponents);
}

// The walk checks no primary set directly. Because a primary key must be unique, the primary keys
// are exactly kUniqueKeys minus kUniqueButNotPrimary: 19 minus 4, which is 15.
TEST(KeysTest, UniquePrimaryAndAutoNumberedKeysAreTheListedOnes) {
    std::set<std::string> unique;
    std::set<std::string> uniqueButNotPrimary;
    std::map<std::string, unsigned> autoNumbered;
    for (const DictionaryEntry& entry : dictionaryTables()) {
        for (const KeyDefinition& key : entry.table.keys()) {
            // A primary key that accepts duplicates is reported but still collected, so the set
            // comparisons below show it as well.
            EXPECT_TRUE(!key.primary || key.unique) << "primary key with duplicates: " << key.label;
            if (key.unique) {
                unique.insert(key.label);
            }
            if (key.unique && !key.primary) {
                uniqueButNotPrimary.insert(key.label);
            }
            // Zero means no component is numbered. Otherwise the number is a 1-based position:
            // RTB:CLAVEEMPRESANROCUENTA's 2 picks RTB:ID, and CBM's 3 picks CBM:ARCHIVO.
            if (key.autoNumber != 0) {
                autoNumbered[key.label] = key.autoNumber;
            }
        }
    }
    // These are set equalities, so adding a unique or auto-numbered key means listing it above, or
    // the test fails.
    EXPECT_EQ(unique, kUniqueKeys);
    EXPECT_EQ(uniqueButNotPrimary, kUniqueButNotPrimary);
    EXPECT_EQ(autoNumbered, kAutoNumbered);
}

// Messages name the table by the key's prefix and lists offer the description as an order.
TEST(KeysTest, KeysAreNamedAfterTheirTableAndDescribedForLists) {
    for (const DictionaryEntry& entry : dictionaryTables()) {
        // The trailing colon stops a longer prefix from passing: "EMP1:CLAVERUT" does not start
        // with "EMP:", because '1' is not ':'.
        const std::string prefix = std::string(entry.table.layout().prefix()) + ":";
        for (const KeyDefinition& key : entry.table.keys()) {
            EXPECT_TRUE(key.label.starts_with(prefix)) << key.label;
            EXPECT_FALSE(key.description.empty()) << key.label;
            // Every key must ignore case. A key that compares case-sensitively fails here.
            EXPECT_TRUE(key.noCase) << key.label;
        }
    }
}

// The second handle must find the same records in the same orders as the first, under its own
// prefix, and lists must name those orders alike.
TEST(KeysTest, TheAliasOfTheTrackRecordsMirrorsItsKeys) {
    const TableDefinition& original = findDictionaryTable("AntecedentesTecnicos")->table;
    const TableDefinition& alias = findDictionaryTable("AliasAntecedentesTecnicos")->table;
    // Stops the test before indexing two key lists of different lengths.
    ASSERT_EQ(alias.keys().size(), original.keys().size());
    for (std::size_t i = 0; i < alias.keys().size(); ++i) {
        const KeyDefinition& mirrored = original.keys()[i];
        const KeyDefinition& key = alias.keys()[i];
        // Keeps the colon and everything after it, and puts ATT in front: "ANT:CLAVEEMPRESANUMERO"
        // becomes "ATT:CLAVEEMPRESANUMERO".
        EXPECT_EQ(key.label, "ATT" + mirrored.label.substr(mirrored.label.find(':')));
        ASSERT_EQ(key.components.size(), mirrored.components.size()) << key.label;
        for (std::size_t c = 0; c < key.components.size(); ++c) {
            // Field indexes are compared, not names, so the alias layout must hold the key fields
            // at the same positions as the original.
            EXPECT_EQ(key.components[c].field, mirrored.components[c].field) << key.label;
            EXPECT_EQ(key.components[c].ascending, mirrored.components[c].ascending) << key.label;
        }
        EXPECT_EQ(key.unique, mirrored.unique) << key.label;
        EXPECT_EQ(key.primary, mirrored.primary) << key.label;
        EXPECT_EQ(key.description, mirrored.description) << key.label;
        EXPECT_EQ(key.autoNumber, mirrored.autoNumber) << key.label;
    }
}

}  // namespace
}  // namespace zev
