// Other SQLite programs open the table files through the loadable extension: the real sqlite3
// shell and python3 run as child processes over files the driver wrote, and the driver reads
// back what they did.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/runtime_error.h"
#include "runtime/tables/tests/sample_tables.h"
#include "testsupport/command_output.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

// `text` as one word for /bin/sh.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The extension as the programs load it: its path without ".so", which SQLite adds.
std::string extension() {
    std::string path = ZEV_SQLITE_EXTENSION_FILE;
    return path.substr(0, path.size() - std::string_view(".so").size());
}

// Under the sanitizers the extension and the runtime under it are instrumented: programs that
// are not need the sanitizer's runtime loaded first, and their own leaks are not ours.
std::string childEnvironment() {
#if defined(ZEV_SANITIZER_RUNTIME)
    return std::string("env LD_PRELOAD=") + quoted(ZEV_SANITIZER_RUNTIME) +
           " ASAN_OPTIONS=detect_leaks=0 ";
#else
    return {};
#endif
}

// Runs `program` with `arguments`, each passed as one word.
testing::CommandResult runProgram(const std::string& program,
                                  const std::vector<std::string>& arguments) {
    std::string command = childEnvironment() + quoted(program);
    for (const std::string& argument : arguments) {
        command += " " + quoted(argument);
    }
    return testing::runCommand(command + " 2>&1");
}

// Names whose order under the tables' collation is neither byte order nor ASCII case folding:
// Ñ and accented capitals come after Z in Windows-1252, and case does not count.
const Client kClients[] = {
    {"1-9", "peña", 10, 1.0, 1}, {"2-7", "PEZ", 10, 1.0, 2},  {"3-5", "Ñandú", 10, 1.0, 3},
    {"4-3", "nube", 10, 1.0, 4}, {"5-1", "PEÑA", 20, 1.0, 5}, {"6-0", "Óscar", 10, 1.0, 6},
    {"7-8", "pera", 10, 1.0, 7}, {"ÑU-1", "ola", 10, 1.0, 8}, {"9-4", "zorro", 10, 1.0, 9},
};

class SqliteExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClientTable table(folder.path());
        ASSERT_EQ(table->create(), 0);
        ASSERT_EQ(table->open(kOpenShared), 0);
        for (const Client& client : kClients) {
            ASSERT_EQ(table.add(client), 0) << client.rut;
        }
    }
    std::string file() const { return (folder.path() / "clientes.tps").string(); }

    // The sqlite3 shell on the table file, loading the extension first when `load`.
    testing::CommandResult shell(bool load, const std::vector<std::string>& commands) const {
        std::vector<std::string> arguments{"-batch", "-bail", file()};
        if (load) {
            arguments.push_back(".load " + extension());
        }
        arguments.insert(arguments.end(), commands.begin(), commands.end());
        return runProgram(ZEV_SQLITE_SHELL, arguments);
    }

    TestFolder folder;
};

struct ShellCase {
    const char* name;
    bool load;
    std::vector<std::string> commands;
    int status;
    std::string output;
};

const ShellCase kShellCases[] = {
    {"WithoutTheExtensionTheKeysCannotBeChecked",
     false,
     {"PRAGMA integrity_check"},
     1,
     "Error: in prepare, no such collation sequence: ZEV_NOCASE\n"},
    {"TheFilePassesTheIntegrityCheck", true, {"PRAGMA integrity_check"}, 0, "ok\n"},
    {"AKeyFindsItsValueIgnoringCase",
     true,
     {"SELECT NOMBRE FROM registros INDEXED BY CLAVERUT WHERE RUT = 'ñu-1'"},
     0,
     "ola\n"},
    {"TheProgramsFunctionsAnswerAsInTheProgram",
     true,
     {"SELECT ZEV_UPPER(NOMBRE) || '|' || ZEV_COMPARE(NUMERO, '10') FROM registros "
      "WHERE RUT = '3-5'"},
     0,
     "ÑANDÚ|-1.0\n"},
};

void PrintTo(const ShellCase& c, std::ostream* out) {
    *out << c.name;
}

class SqliteShellTest : public SqliteExtensionTest,
                        public ::testing::WithParamInterface<ShellCase> {};

TEST_P(SqliteShellTest, RunsOverATableFile) {
    const ShellCase& c = GetParam();
    const testing::CommandResult run = shell(c.load, c.commands);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_EQ(run.output, c.output);
}

INSTANTIATE_TEST_SUITE_P(Shell, SqliteShellTest, ::testing::ValuesIn(kShellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Read along a key's index, the shell gives the order the driver reads along that key.
TEST_F(SqliteExtensionTest, TheShellReadsAKeyInTheProgramsOrder) {
    ClientTable table(folder.path());
    ASSERT_EQ(table->open(kOpenRead | kOpenDenyNone), 0);
    ASSERT_EQ(table->setToStart(kByNameDate), 0);
    std::string expected;
    for (const std::string& rut : table.forward()) {
        expected += rut + "\n";
    }
    ASSERT_EQ(expected, "4-3\nÑU-1\n7-8\n2-7\n5-1\n1-9\n9-4\n3-5\n6-0\n");

    const testing::CommandResult run = shell(
        true, {"SELECT RUT FROM registros INDEXED BY CLAVENOMBRE ORDER BY NOMBRE, FECHA DESC"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, expected);
}

// What support staff do in Python: load the extension, count the records, find one by its key
// typed in another case, change its name and commit, then check the file.
constexpr const char* kPythonEdit = R"(
import sqlite3
import sys

extension, path, rut, name = sys.argv[1:5]
connection = sqlite3.connect(path)
connection.enable_load_extension(True)
connection.load_extension(extension)
connection.enable_load_extension(False)
print(connection.execute("SELECT count(*) FROM registros").fetchone()[0])
print(connection.execute("SELECT NOMBRE FROM registros WHERE RUT = ?", (rut,)).fetchone()[0])
with connection:
    updated = connection.execute("UPDATE registros SET NOMBRE = ? WHERE RUT = ?", (name, rut))
print(updated.rowcount)
print(connection.execute("PRAGMA integrity_check").fetchone()[0])
connection.close()
)";

// A form shows a record, watched; meanwhile it is edited in Python. The form's save gives 89
// instead of writing over the edit, and the program reads what Python wrote.
TEST_F(SqliteExtensionTest, PythonEditsARecordAWatchingFormThenSeesChanged) {
    ClientTable form(folder.path());
    ASSERT_EQ(form->open(kOpenShared), 0);
    form.record->RUT = "ÑU-1";
    ASSERT_EQ(form->fetch(kByRut), 0);
    form->watch();
    const TablePosition position = form->position(kRecordOrder);

    folder.write("editar.py", kPythonEdit);
    const testing::CommandResult run = runProgram(
        ZEV_PYTHON, {folder.file("editar.py"), extension(), file(), "ñu-1", "Olimpia editada"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "9\nola\n1\nok\n");

    form.record->NOMBRE = "ola de la ficha";
    EXPECT_EQ(form->put(), kErrorRecordChanged);
    ASSERT_EQ(form->reget(position), 0);
    EXPECT_EQ(form.record->NOMBRE.str(), "Olimpia editada");
    form->watch();
    form.record->NOMBRE = "ola de la ficha";
    EXPECT_EQ(form->put(), 0);

    ClientTable reader(folder.path());
    ASSERT_EQ(reader->open(kOpenRead | kOpenDenyNone), 0);
    EXPECT_EQ(reader->records(), 9);
    ASSERT_EQ(reader->setToStart(kByNameDate), 0);
    EXPECT_EQ(reader.forward(), (std::vector<std::string>{"4-3", "ÑU-1", "7-8", "2-7", "5-1", "1-9",
                                                          "9-4", "3-5", "6-0"}));
}

}  // namespace
}  // namespace zev::testing
