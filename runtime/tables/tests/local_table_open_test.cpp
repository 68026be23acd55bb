// Creating, opening and closing local tables, and the code each kind of unusable file gives.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "runtime/core/runtime_error.h"
#include "runtime/tables/tests/sample_tables.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

class LocalTableOpenTest : public ::testing::Test {
protected:
    void createClients() {
        ClientTable table(folder.path());
        ASSERT_EQ(table->create(), 0);
    }
    std::filesystem::path file() const { return folder.path() / "clientes.tps"; }

    TestFolder folder;
};

// A second open on an open table is refused with kErrorAlreadyOpen, and the same code is left in
// lastRuntimeError; after close the same instance opens again.
TEST_F(LocalTableOpenTest, CreatedTableOpensOnceAndCloses) {
    ClientTable table(folder.path());
    ASSERT_EQ(table->create(), 0);
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(table->open(kOpenShared), 0);
    EXPECT_TRUE(table->isOpen());
    EXPECT_EQ(table->open(kOpenShared), kErrorAlreadyOpen);
    EXPECT_EQ(lastRuntimeError().code, kErrorAlreadyOpen);
    EXPECT_EQ(table->close(), 0);
    EXPECT_FALSE(table->isOpen());
    EXPECT_EQ(table->open(kOpenShared), 0);
}

// A record is added and the file closed; calling create on the existing file then leaves it with
// no records, as the count after reopening shows.
TEST_F(LocalTableOpenTest, CreateAgainEmptiesTheTable) {
    createClients();
    ClientTable table(folder.path());
    ASSERT_EQ(table->open(kOpenShared), 0);
    ASSERT_EQ(table.add({"1-9", "peña", 1, 1, 1}), 0);
    table->close();
    ASSERT_EQ(table->create(), 0);
    ASSERT_EQ(table->open(kOpenShared), 0);
    EXPECT_EQ(table->records(), 0);
}

TEST_F(LocalTableOpenTest, FileNamesResolveIgnoringCase) {
    createClients();
    // The file is renamed to upper case and is not renamed back (checked below), so a successful
    // open must have matched clientes.tps without regard to case.
    std::filesystem::rename(file(), folder.path() / "CLIENTES.TPS");
    ClientTable table(folder.path());
    EXPECT_EQ(table->open(kOpenShared), 0);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// How the file stands before the open, the declaration that opens it, and what it gives.
struct FileCase {
    const char* name;
    // Puts the folder in the case's state before the open; it may leave the file missing.
    std::function<void(const TestFolder&)> prepare;
    // Returns the declaration the open is checked against, so a sound file can be opened with a
    // declaration it does not match (phoneClients) or with one naming only some of its columns
    // (shortClients).
    const TableDefinition& (*declaration)();
    // The code both open and lastRuntimeError must give; kErrorNone means the table opens.
    int expected;
};

// The fixed seed makes the bytes identical on every run; each byte is the low 8 bits of one
// generator output.
std::string randomBytes(std::size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// Unlike the fixture's createClients it ignores create's result, which lets it serve directly as a
// FileCase prepare callback taking only the folder.
void createClientsIn(const TestFolder& folder) {
    ClientTable table(folder.path());
    table->create();
}

// Builds a sound table and then removes one named index by SQL run straight on the file, leaving
// the records in place; the name is double-quoted as an SQL identifier.
void dropIndex(const TestFolder& folder, const char* index) {
    createClientsIn(folder);
    runSql(folder.path() / "clientes.tps", std::string("DROP INDEX \"") + index + "\"");
}

// A missing file and a zero-length file give the same kErrorFileNotFound, while non-empty content
// that is no database gives kErrorDriver; a database without the expected table, or a declared
// column the file lacks, gives kErrorBadDeclaration; a dropped index, or one recreated with other
// directions or without uniqueness, gives kErrorInvalidKeys.
const FileCase kFileCases[] = {
    {"Missing", [](const TestFolder&) {}, clients, kErrorFileNotFound},
    {"EmptyFile", [](const TestFolder& f) { f.write("clientes.tps", ""); }, clients,
     kErrorFileNotFound},
    {"TextFile", [](const TestFolder& f) { f.write("clientes.tps", "RUT;NOMBRE\n1-9;Peña\n"); },
     clients, kErrorDriver},
    {"RandomBytes", [](const TestFolder& f) { f.write("clientes.tps", randomBytes(8192)); },
     clients, kErrorDriver},
    {"DatabaseOfAnotherKind",
     [](const TestFolder& f) { runSql(f.path() / "clientes.tps", "CREATE TABLE otra (a)"); },
     clients, kErrorBadDeclaration},
    {"DeclaredColumnMissing", createClientsIn, phoneClients, kErrorBadDeclaration},
    {"SubsetOfTheColumns", createClientsIn, shortClients, kErrorNone},
    {"IndexDropped", [](const TestFolder& f) { dropIndex(f, "CLAVENOMBRE"); }, clients,
     kErrorInvalidKeys},
    {"IndexWithOtherDirections",
     [](const TestFolder& f) {
         // The index is recreated under its old name, so the check on open must compare the column
         // directions and not just the name.
         dropIndex(f, "CLAVEFECHA");
         runSql(f.path() / "clientes.tps",
                "CREATE INDEX \"CLAVEFECHA\" ON registros (FECHA ASC, MONTO DESC)");
     },
     clients, kErrorInvalidKeys},
    {"IndexNoLongerUnique",
     [](const TestFolder& f) {
         // The same name and column as before, but no longer UNIQUE.
         dropIndex(f, "CLAVERUT");
         runSql(f.path() / "clientes.tps", "CREATE INDEX \"CLAVERUT\" ON registros (RUT)");
     },
     clients, kErrorInvalidKeys},
};

class LocalTableFileTest : public ::testing::TestWithParam<FileCase> {
protected:
    TestFolder folder;
};

TEST_P(LocalTableFileTest, OpenGivesTheCodeAndLeavesAFileItCannotUseAsItWas) {
    const FileCase& c = GetParam();
    c.prepare(folder);
    // The contents are read before the open so that a failed open can be shown to leave the file
    // byte for byte as it was.
    const std::string before = folder.read("clientes.tps");
    TableUnderTest<ClientRecord> table(folder.path(), c.declaration());
    EXPECT_EQ(table->open(kOpenShared), c.expected);
    EXPECT_EQ(lastRuntimeError().code, c.expected);
    // The table counts as open exactly when the case expects success.
    EXPECT_EQ(table->isOpen(), c.expected == kErrorNone);
    if (c.expected == kErrorDriver) {
        // The SQLite result code reaches fileErrorCode as a decimal string and its message reaches
        // fileErrorText; text and random bytes both give this same code.
        EXPECT_EQ(lastRuntimeError().fileErrorCode, std::to_string(SQLITE_NOTADB));
        EXPECT_EQ(lastRuntimeError().fileErrorText, "file is not a database");
        // Close runs before the comparison, so anything done on closing after a failed open would
        // also show as a change to the file or as a leftover journal.
        table->close();
        EXPECT_EQ(folder.read("clientes.tps"), before);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "clientes.tps-journal"));
    }
}

// Each instantiation is named after its case, e.g.
// Files/LocalTableFileTest.OpenGivesTheCodeAndLeavesAFileItCannotUseAsItWas/TextFile.
INSTANTIATE_TEST_SUITE_P(Files, LocalTableFileTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalTableOpenTest, RebuildingTheKeysMakesTheFileOpenAgain) {
    dropIndex(folder, "CLAVENOMBRE");
    ClientTable table(folder.path());
    ASSERT_EQ(table->open(kOpenShared), kErrorInvalidKeys);
    // rebuildKeys works on a table that could not be opened, and afterwards the open succeeds.
    EXPECT_EQ(table->rebuildKeys(), 0);
    EXPECT_EQ(table->open(kOpenShared), 0);
}

TEST_F(LocalTableOpenTest, RebuildingAUniqueKeyOverDuplicatesGives40) {
    dropIndex(folder, "CLAVERUT");
    // With CLAVERUT dropped nothing rejects two RUTs differing only in case; the unique key
    // ignores case, so rebuilding it finds them equal, and the keys stay invalid for the next
    // open.
    runSql(file(), "INSERT INTO registros (RUT, NUMERO) VALUES ('ñu', 1), ('ÑU', 2)");
    ClientTable table(folder.path());
    EXPECT_EQ(table->rebuildKeys(), kErrorDuplicateKey);
    EXPECT_EQ(table->open(kOpenShared), kErrorInvalidKeys);
}

// Writes refused on a table opened for reading, whatever the file allows.
struct WriteCase {
    const char* name;
    // Makes one write through the reader and returns its code.
    int (*write)(ClientTable&);
};

const WriteCase kWriteCases[] = {
    {"Add",
     [](ClientTable& t) {
         return t.add({"2-7", "otro", 1, 1, 2});
     }},
    {"Put", [](ClientTable& t) { return t->put(); }},
    {"DeleteCurrent", [](ClientTable& t) { return t->deleteCurrent(); }},
    {"Empty", [](ClientTable& t) { return t->empty(); }},
};

class LocalTableReadOnlyTest : public ::testing::TestWithParam<WriteCase> {
protected:
    TestFolder folder;
};

TEST_P(LocalTableReadOnlyTest, AReadOnlyOpenRefusesWrites) {
    {
        ClientTable writer(folder.path());
        ASSERT_EQ(writer->create(), 0);
        ASSERT_EQ(writer->open(kOpenShared), 0);
        ASSERT_EQ(writer.add({"1-9", "peña", 1, 1, 1}), 0);
    }
    ClientTable reader(folder.path());
    ASSERT_EQ(reader->open(kOpenRead | kOpenDenyNone), 0);
    // Reading one record gives put and deleteCurrent a current record, so their refusal comes from
    // the read-only open alone.
    ASSERT_EQ(reader->setToStart(kByRut), 0);
    ASSERT_EQ(reader->next(), 0);
    EXPECT_EQ(GetParam().write(reader), kErrorAccessDenied);
    // One record remains, so the refused write, even empty, changed nothing.
    EXPECT_EQ(reader->records(), 1);
}

INSTANTIATE_TEST_SUITE_P(Writes, LocalTableReadOnlyTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The file system's refusals, seen by a user it refuses (not root).
TEST_F(LocalTableOpenTest, AFileTheSystemRefusesGives5) {
    createClients();
    // The folder becomes rwxr-xr-x: other users may enter and read it but not create files in it.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    chmod(file().c_str(), 0444);
    const std::filesystem::path folderPath = folder.path();
    // Each open runs through asUnprivileged with its own ClientTable; the path is captured by
    // value.
    auto openWith = [folderPath](std::uint8_t mode) {
        return asUnprivileged([folderPath, mode] {
            ClientTable table(folderPath);
            return table->open(mode);
        });
    };
    // On the 0444 file a shared open is refused while a read-only open succeeds; once the mode is
    // 0 even the read-only open is refused.
    EXPECT_EQ(openWith(kOpenShared), kErrorAccessDenied);
    EXPECT_EQ(openWith(kOpenRead | kOpenDenyNone), 0);
    chmod(file().c_str(), 0);
    EXPECT_EQ(openWith(kOpenRead | kOpenDenyNone), kErrorAccessDenied);
}

TEST_F(LocalTableOpenTest, OperationsOnAClosedTableFailWith90) {
    createClients();
    ClientTable table(folder.path());
    // The table is never opened: next and add give kErrorDriver, and records gives -1 instead of a
    // count.
    EXPECT_EQ(table->next(), kErrorDriver);
    EXPECT_EQ(table->records(), -1);
    EXPECT_EQ(table.add({"1-9", "peña", 1, 1, 1}), kErrorDriver);
}

TEST_F(LocalTableOpenTest, UnknownCommandsAreNotSupported) {
    ClientTable table(folder.path());
    // Commands are accepted on a table that is not open; names and ON/on match without regard to
    // case, while a non-numeric Recover value and an unknown name both give kErrorNotSupported.
    EXPECT_EQ(table->send("Recover=3"), 0);
    EXPECT_EQ(table->send("quickscan=ON"), 0);
    EXPECT_EQ(table->send("Recover=tres"), kErrorNotSupported);
    EXPECT_EQ(table->send("FULLBUFFER=on"), kErrorNotSupported);
}

}  // namespace
}  // namespace zev::testing
