// Whole-file copies and deletions of local table files.

#include "runtime/tables/table_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/core/runtime_error.h"
#include "runtime/tables/tests/sample_tables.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

// Each test starts from a two-record clients table that is still open for sharing, plus an empty
// "copia" folder that receives the copies.
class TableFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(table->create(), 0);
        ASSERT_EQ(table->open(kOpenShared), 0);
        ASSERT_EQ(table.add({"1-9", "peña", 20, 10.0, 1}), 0);
        ASSERT_EQ(table.add({"2-7", "muñoz", 30, 5.0, 2}), 0);
        std::filesystem::create_directory(folder.path() / "copia");
    }
    std::filesystem::path original() const { return folder.path() / "clientes.tps"; }
    std::filesystem::path copied() const { return folder.path() / "copia" / "clientes.tps"; }

    TestFolder folder;
    // The table is declared after `folder`, so it is built once the folder exists; swapping the
    // two members would hand the table a folder path that is not yet there.
    ClientTable table{folder.path()};
};

TEST_F(TableFilesTest, ACopyServesADeclarationOfASubsetOfItsColumns) {
    ASSERT_EQ(copyTableFile(original(), copied()), 0);
    // The short declaration lists only some of the file's columns, and it opens and reads the
    // copy.
    TableUnderTest<ShortClientRecord> subset(copied().parent_path(), shortClients());
    ASSERT_EQ(subset->open(kOpenShared), 0);
    subset.record->RUT = "2-7";
    ASSERT_EQ(subset->fetch(0), 0);
    EXPECT_EQ(subset.record->NUMERO, 2);
    EXPECT_EQ(subset->records(), 2);

    TableUnderTest<PhoneClientRecord> missingColumn(copied().parent_path(), phoneClients());
    // A declaration that asks for a column the file lacks is refused on open.
    EXPECT_EQ(missingColumn->open(kOpenShared), kErrorBadDeclaration);
}

TEST_F(TableFilesTest, ACopyReplacesAnExistingFile) {
    ASSERT_EQ(copyTableFile(original(), copied()), 0);
    // The second copy runs after a third record is added, so a count of 3 shows that it replaced
    // the first copy.
    ASSERT_EQ(table.add({"3-5", "más", 1, 1.0, 3}), 0);
    ASSERT_EQ(copyTableFile(original(), copied()), 0);
    ClientTable copy(copied().parent_path());
    ASSERT_EQ(copy->open(kOpenShared), 0);
    EXPECT_EQ(copy->records(), 3);
}

// Copies taken while another thread keeps adding are each a whole table at some moment.
TEST_F(TableFilesTest, ACopyOfALiveFileIsConsistent) {
    std::atomic<bool> stop{false};
    // The writer uses its own table on the same file and adds up to 2000 records while the main
    // thread copies.
    std::thread writer([this, &stop] {
        ClientTable other(folder.path());
        other->open(kOpenShared);
        // Gives the writer a lock-recover time, so its adds wait out the copies rather than fail.
        other->send("Recover=10");
        for (int i = 0; !stop && i < 2000; ++i) {
            other.add({"W" + std::to_string(i), "escritor", i, 1.0, 100 + i});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // as a person types
        }
    });
    long long previous = 0;
    for (int copy = 0; copy < 5; ++copy) {
        ASSERT_EQ(copyTableFile(original(), copied()), 0);
        // Every copy has to pass SQLite's own integrity check, not just open.
        EXPECT_EQ(runSql(copied(), "PRAGMA integrity_check"), "ok");
        ClientTable copyTable(copied().parent_path());
        ASSERT_EQ(copyTable->open(kOpenShared), 0);
        const long long records = copyTable->records();
        // Copies are taken one after another, so each count is at least the previous one.
        EXPECT_GE(records, previous);
        previous = records;
    }
    stop = true;
    writer.join();
}

TEST_F(TableFilesTest, CopyingAMissingFileGives2) {
    EXPECT_EQ(copyTableFile(folder.path() / "nada.tps", copied()), kErrorFileNotFound);
    // A failed copy leaves nothing at the destination.
    EXPECT_FALSE(std::filesystem::exists(copied()));
}

TEST_F(TableFilesTest, CopyingAFileThatIsNoTableGives90AndNoCopy) {
    folder.write("texto.tps", "no es una tabla");
    EXPECT_EQ(copyTableFile(folder.path() / "texto.tps", copied()), kErrorDriver);
    // The driver error keeps SQLite's own code as its file error code.
    EXPECT_EQ(lastRuntimeError().fileErrorCode, std::to_string(SQLITE_NOTADB));
    EXPECT_FALSE(std::filesystem::exists(copied()));
}

TEST_F(TableFilesTest, DeleteRemovesTheFileWhateverTheCaseOfItsName) {
    ASSERT_EQ(copyTableFile(original(), copied()), 0);
    {
        // Opening the copy in a block creates the "-share" file beside it, and the block closes
        // the table before the delete.
        ClientTable opened(folder.path() / "copia");
        ASSERT_EQ(opened->open(kOpenShared), 0);
    }
    ASSERT_TRUE(std::filesystem::exists(copied().string() + "-share"));
    // The name is given in capitals while the file is lowercase, yet both the file and its
    // "-share" companion go.
    EXPECT_EQ(deleteTableFile(folder.path() / "copia" / "CLIENTES.TPS"), 0);
    EXPECT_FALSE(std::filesystem::exists(copied()));
    EXPECT_FALSE(std::filesystem::exists(copied().string() + "-share"));
    // Once the file is gone, a second delete reports it as not found.
    EXPECT_EQ(deleteTableFile(copied()), kErrorFileNotFound);
}

}  // namespace
}  // namespace zev::testing
