/*
 * Checks IniManager, which reads and writes keys of an INI file, or with kRegistry a registry file
 * whose sections carry a root and path, and which also tracks sector groups. GroupSection names a
 * section family.item$$type and registers its group, Release writes the registered groups to
 * [Sectors] as a count plus numbered rows, and a later Init with LoadSectors reads them back.
 * Section and key names match regardless of case, and Update, DeleteEntry, Release and the list
 * calls return a value that tests false on success. UpdateList and FetchList store a queue's
 * records as numbered, comma-joined entries.
 */
#include "framework/ini_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "testsupport/test_folder.h"

namespace zev {

// Lets a failing expectation show the groups; found by argument-dependent lookup.
void PrintTo(const SectorGroup& group, std::ostream* out) {
    *out << group.family << "," << group.item << "," << group.type;
}

namespace {

using testing::TestFolder;

// The INI file lives in the test folder; registryPath is handed to every manager but only the
// registry kind writes there.
class IniManagerTest : public ::testing::Test {
protected:
    TestFolder folder;
    std::string iniPath = folder.file("zev.INI");
    std::filesystem::path registryPath = folder.path() / "home" / "registry.ini";
};

// A missing key yields the marker string from Fetch, while FetchQuiet yields the default given
// instead.
TEST_F(IniManagerTest, FetchAnswersUnknownForAMissingEntry) {
    folder.write("zev.INI", "[Adjuntos]\nCarpeta=/tmp/adjuntos\n");
    IniManager manager(registryPath);
    manager.Init(iniPath);
    EXPECT_EQ(manager.Fetch("adjuntos", "CARPETA"), "/tmp/adjuntos");
    EXPECT_EQ(manager.Fetch("Adjuntos", "Programa"), "---Unknown---");
    EXPECT_EQ(manager.FetchQuiet("Adjuntos", "Programa", "ftpmulti"), "ftpmulti");
}

// The added key is deleted again; the case-insensitive update keeps the file's own spelling of the
// key and leaves the comment line in place.
TEST_F(IniManagerTest, UpdateAndDeleteEntryChangeTheIniFile) {
    folder.write("zev.INI", "; comentario\n[Remoto]\nTiempoConexion=10\n");
    IniManager manager(registryPath);
    manager.Init(iniPath);
    ASSERT_FALSE(manager.Update("Remoto", "Conexion", "a@b:1:c:d"));
    ASSERT_FALSE(manager.Update("remoto", "tiempoconexion", "30"));
    ASSERT_FALSE(manager.DeleteEntry("Remoto", "Conexion"));
    EXPECT_EQ(folder.read("zev.INI"), "; comentario\n[Remoto]\nTiempoConexion=30\n");
}

// The value is 1100 characters long, so only its first 1024 come back.
TEST_F(IniManagerTest, AnIniValueIsCutAt1024Characters) {
    const std::string longValue = std::string(1000, 'a') + std::string(100, 'n');
    folder.write("zev.INI", "[S]\nk=" + longValue + "\n");
    IniManager manager(registryPath);
    manager.Init(iniPath);
    EXPECT_EQ(manager.Fetch("S", "k"), longValue.substr(0, 1024));
}

// Each case pairs a file name and root with the section the manager is expected to write; an empty
// file name leaves only the root before the section.
TEST_F(IniManagerTest, TheRegistryKindKeepsValuesUnderRootAndPath) {
    struct Case {
        std::string fileName;
        long root;
        std::string section;
    };
    const Case cases[] = {
        {"Software\\Zev", 0, "HKEY_CLASSES_ROOT\\Software\\Zev\\Ventana"},
        {"Software\\Zev", 0x80000001, "HKEY_CURRENT_USER\\Software\\Zev\\Ventana"},
        {"", 0x80000002, "HKEY_LOCAL_MACHINE\\Ventana"},
    };
    for (const auto& c : cases) {
        // A fresh home per case, so each registry file holds only that case's section.
        TestFolder home;
        const auto registry = home.path() / "registry.ini";
        IniManager manager(registry);
        manager.Init(c.fileName, IniManager::kRegistry, c.root);
        ASSERT_FALSE(manager.Update("Ventana", "Ancho", "640")) << c.section;
        EXPECT_EQ(home.read("registry.ini"), "[" + c.section + "]\nAncho=640\n");
        EXPECT_EQ(manager.Fetch("Ventana", "Ancho"), "640");

        // Updating with an empty value removes the key instead of storing an empty one.
        ASSERT_FALSE(manager.Update("Ventana", "Ancho", "")) << c.section;
        EXPECT_EQ(manager.Fetch("Ventana", "Ancho"), "---Unknown---");
    }
}

TEST_F(IniManagerTest, SectorsAreSavedAtReleaseAndLoadedAtInit) {
    {
        IniManager manager(registryPath);
        manager.Init(iniPath);
        EXPECT_EQ(manager.GroupSection("Ventana", "Empresas", "Tamaño"),
                  "Ventana.Empresas$$Tamaño");
        EXPECT_EQ(manager.GroupSection("Lista", "Bancos", ""), "Lista.Bancos$$");
        // Lookup is case-insensitive, so the file below keeps only the first spelling and a count
        // of two.
        EXPECT_EQ(manager.GroupSection("VENTANA", "empresas", "tamaño"),
                  "VENTANA.empresas$$tamaño");  // the same group, not registered again
        ASSERT_FALSE(manager.Release());
    }
    EXPECT_EQ(folder.read("zev.INI"),
              "[Sectors]\n"
              "__Dont_Touch_Me__=2\n"
              "__Dont_Touch_Me___1=Ventana,Empresas,Tamaño\n"
              "__Dont_Touch_Me___2=Lista,Bancos,\n");

    // A new manager on the same file picks up the groups that Release wrote.
    IniManager again(registryPath);
    again.Init(iniPath);
    std::vector<SectorGroup> groups;
    again.LoadSectors("ventana", "EMPRESAS", "", groups);
    EXPECT_EQ(groups, (std::vector<SectorGroup>{{"Ventana", "Empresas", "Tamaño"}}));
    // LoadSectors replaces the vector's contents, so only the Lista group is left.
    again.LoadSectors("Lista", "Bancos", "", groups);
    EXPECT_EQ(groups, (std::vector<SectorGroup>{{"Lista", "Bancos", ""}}));
}

// Once released, the manager writes nothing more, even though the file was changed in between.
TEST_F(IniManagerTest, ASecondReleaseDoesNothing) {
    IniManager manager(registryPath);
    manager.Init(iniPath);
    manager.GroupSection("Ventana", "Empresas", "Tamaño");
    ASSERT_FALSE(manager.Release());
    folder.write("zev.INI", "[Sectors]\n__Dont_Touch_Me__=5\n");
    ASSERT_FALSE(manager.Release());
    EXPECT_EQ(folder.read("zev.INI"), "[Sectors]\n__Dont_Touch_Me__=5\n");
}

// The count claims four rows but only three exist; a row with only a family gives empty item and
// type, and commas past the third field stay in the type.
TEST_F(IniManagerTest, SectorsLoadTheRowsThatAreThere) {
    folder.write("zev.INI",
                 "[Sectors]\n"
                 "__Dont_Touch_Me__=4\n"
                 "__Dont_Touch_Me___1=Ventana,Empresas,Tamaño\n"
                 "__Dont_Touch_Me___2=Ventana,Empresas,Columnas,anchas\n"
                 "__Dont_Touch_Me___3=Solo\n");
    IniManager manager(registryPath);
    manager.Init(iniPath);
    std::vector<SectorGroup> groups;
    manager.LoadSectors("Ventana", "Empresas", "", groups);
    EXPECT_EQ(groups, (std::vector<SectorGroup>{{"Ventana", "Empresas", "Tamaño"},
                                                {"Ventana", "Empresas", "Columnas,anchas"}}));
    manager.LoadSectors("Solo", "", "", groups);
    EXPECT_EQ(groups, (std::vector<SectorGroup>{{"Solo", "", ""}}));
    ASSERT_FALSE(manager.Release());
    // Release rewrites the count as the three groups actually loaded.
    EXPECT_EQ(manager.FetchQuiet("Sectors", "__Dont_Touch_Me__", ""), "3");
}

// An empty or blank type matches every type of the family and item, in file order; a type, like
// family and item, matches regardless of case; an empty item matches nothing.
TEST_F(IniManagerTest, LoadSectorsMatchesFamilyItemAndType) {
    folder.write("zev.INI",
                 "[Sectors]\n"
                 "__Dont_Touch_Me__=5\n"
                 "__Dont_Touch_Me___1=Ventana,Empresas,Tamaño\n"
                 "__Dont_Touch_Me___2=Ventana,Bancos,Tamaño\n"
                 "__Dont_Touch_Me___3=Ventana,Empresas,Columnas\n"
                 "__Dont_Touch_Me___4=Lista,Empresas,Tamaño\n"
                 "__Dont_Touch_Me___5=ventana,EMPRESAS,Orden\n");
    IniManager manager(registryPath);
    manager.Init(iniPath);
    struct Case {
        std::string family;
        std::string item;
        std::string type;
        std::vector<std::string> types;  // of the rows expected, in order
    };
    const Case cases[] = {
        {"Ventana", "Empresas", "", {"Tamaño", "Columnas", "Orden"}},
        {"VENTANA", "empresas", "   ", {"Tamaño", "Columnas", "Orden"}},
        {"Ventana", "Empresas", "TAMAÑO", {"Tamaño"}},
        {"Ventana", "Bancos", "", {"Tamaño"}},
        {"Ventana", "Empresas", "Filtro", {}},
        {"Ventana", "", "", {}},
        {"Informe", "Empresas", "", {}},
    };
    for (const auto& c : cases) {
        // The stale entry checks that each call clears the vector before filling it.
        std::vector<SectorGroup> groups{{"stale", "stale", "stale"}};
        manager.LoadSectors(c.family, c.item, c.type, groups);
        std::vector<std::string> types;
        for (const auto& group : groups) {
            types.push_back(group.type);
        }
        EXPECT_EQ(types, c.types) << c.family << "/" << c.item << "/" << c.type;
    }
}

// The family runs to the first dot and the item from there to the next $$, with the rest as type;
// a section with no dot, or no $$ after the dot, does not parse.
TEST_F(IniManagerTest, GroupSectionsParseBack) {
    struct Case {
        std::string section;
        std::optional<SectorGroup> group;
    };
    const Case cases[] = {
        {"Ventana.Empresas$$Tamaño", SectorGroup{"Ventana", "Empresas", "Tamaño"}},
        {"Lista.Bancos$$", SectorGroup{"Lista", "Bancos", ""}},
        {"a.b.c$$d$$e", SectorGroup{"a", "b.c", "d$$e"}},
        {"a$$b.c$$d", SectorGroup{"a$$b", "c", "d"}},
        {".$$", SectorGroup{"", "", ""}},
        {"Ventana$$Tamaño", std::nullopt},
        {"Ventana.Empresas", std::nullopt},
        {"Sectors", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IniManager::ParseGroupSection(c.section), c.group) << c.section;
    }
}

// Two threads register groups and update keys at once; afterwards each of the 200 keys must read
// back and each family must hold the ten groups made by i % 10.
TEST_F(IniManagerTest, ThreadsSharingTheManagerLoseNoEntryAndNoGroup) {
    IniManager manager(registryPath);
    manager.Init(iniPath);
    constexpr int kUpdates = 200;
    auto work = [&manager](const std::string& family) {
        for (int i = 0; i < kUpdates; ++i) {
            const auto section = manager.GroupSection(family, "Item", std::to_string(i % 10));
            ASSERT_FALSE(manager.Update(section, "e" + std::to_string(i), std::to_string(i)));
        }
    };
    std::thread first(work, "Uno");
    std::thread second(work, "Dos");
    first.join();
    second.join();
    for (const std::string family : {"Uno", "Dos"}) {
        for (int i = 0; i < kUpdates; ++i) {
            const auto section = family + ".Item$$" + std::to_string(i % 10);
            EXPECT_EQ(manager.Fetch(section, "e" + std::to_string(i)), std::to_string(i));
        }
        std::vector<SectorGroup> groups;
        manager.LoadSectors(family, "Item", "", groups);
        EXPECT_EQ(groups.size(), 10u) << family;
    }
}

}  // namespace
}  // namespace zev

namespace zev {
namespace {

// ORDEN is left out of the stored fields below, so it shows what FetchList does with fields it
// does not read.
#define ZEV_RECENT_QUERY_FIELDS(F) \
    F(ORDEN, Short, 2)             \
    F(NOMBRE, Text, 20)            \
    F(FILTRO, Text, 60)            \
    F(USOS, Long, 4)
ZEV_DECLARE_RECORD(RecentQuery, "RQ", ZEV_RECENT_QUERY_FIELDS, ZEV_NO_MEMOS)

class IniManagerListTest : public IniManagerTest {};

// UpdateList writes the row count under the key and each row under key_1, key_2 and so on, joining
// the named fields with commas.
TEST_F(IniManagerListTest, ListsRoundTripAsNumberedEntries) {
    Queue list(RecentQuery::layout());
    RecordBuffer<RecentQuery> row;
    row->ORDEN = 9;
    row->NOMBRE = "Peña";
    row->USOS = 3;
    row->FILTRO = "UPPER(EMP:RUT)='21',x";
    list.add(*row);
    row->NOMBRE = "";
    row->USOS = 0;
    row->FILTRO = "";
    list.add(*row);

    // Fields may be named with or without the record's prefix.
    const std::string_view fields[] = {"NOMBRE", "RQ:USOS", "FILTRO"};
    IniManager manager(registryPath);
    manager.Init(iniPath);
    ASSERT_FALSE(manager.UpdateList("Consultas", "Recientes", list, fields));
    EXPECT_EQ(manager.Fetch("Consultas", "Recientes"), "2");
    EXPECT_EQ(manager.Fetch("Consultas", "Recientes_1"), "Peña,3,UPPER(EMP:RUT)='21',x");
    EXPECT_EQ(manager.Fetch("Consultas", "Recientes_2"), ",0,");

    Queue back(RecentQuery::layout());
    back.add(*row);  // replaced, not appended to
    ASSERT_FALSE(manager.FetchList("Consultas", "Recientes", back, fields));
    // FetchList splits each row into the named fields only, so the final field takes any remaining
    // commas and ORDEN comes back cleared.
    ASSERT_EQ(back.size(), 2u);
    const RecentQuery first = back.get<RecentQuery>(0);
    EXPECT_EQ(first.NOMBRE.str(), "Peña");
    EXPECT_EQ(first.USOS, 3);
    EXPECT_EQ(first.FILTRO.str(), "UPPER(EMP:RUT)='21',x");  // the last field keeps its commas
    EXPECT_EQ(first.ORDEN, 0);                               // not stored: cleared
    EXPECT_EQ(back.get<RecentQuery>(1).NOMBRE.str(), "");

    // An empty queue still writes a count of zero and no numbered rows.
    list.clear();
    ASSERT_FALSE(manager.UpdateList("Consultas", "Vacia", list, fields));
    EXPECT_EQ(manager.Fetch("Consultas", "Vacia"), "0");
    EXPECT_EQ(manager.Fetch("Consultas", "Vacia_1"), "---Unknown---");

    // A field name the layout lacks fails the whole call before anything is written.
    const std::string_view unknown[] = {"NOMBRE", "NOEXISTE"};
    EXPECT_EQ(manager.UpdateList("Consultas", "Otra", list, unknown),
              std::make_error_code(std::errc::invalid_argument));
    EXPECT_EQ(manager.Fetch("Consultas", "Otra"), "---Unknown---");
}

}  // namespace
}  // namespace zev
