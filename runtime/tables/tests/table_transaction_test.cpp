// The thread's transaction held as a value: kept only by a commit that succeeds, undone by
// every other end, and never left behind.

#include "runtime/tables/table_transaction.h"

#include <gtest/gtest.h>

#include "runtime/tables/tests/sample_tables.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

class TableTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both tables use the client record but differ in definition, so they are two separate
        // files in the same folder.
        for (const TableDefinition* definition : {&clients(), &accounts()}) {
            auto table = std::make_unique<ClientTable>(folder.path(), *definition);
            ASSERT_EQ((*table)->create(), 0);
            ASSERT_EQ((*table)->open(kOpenShared), 0);
            // The raw driver pointers are what TableTransaction::begin takes; `tables` keeps
            // ownership, so they stay valid for the whole test.
            drivers.push_back(table->driver.get());
            tables.push_back(std::move(table));
        }
    }

    void addToBoth() {
        ASSERT_EQ(tables[0]->add({"2-7", "cliente", 1, 1, 2}), 0);
        ASSERT_EQ(tables[1]->add({"2-7", "cuenta", 1, 1, 2}), 0);
    }
    static int fetch(ClientTable& table, const char* rut) {
        table.record.clear();
        table.record->RUT = rut;
        return table->fetch(kByRut);
    }
    // Counts through a fresh table opened for reading, so the count reflects what is on disk
    // rather than what the transaction sees; -1 means the open failed.
    long long recordsOf(const TableDefinition& definition) {
        ClientTable table(folder.path(), definition);
        return table->open(kOpenRead | kOpenDenyNone) == 0 ? table->records() : -1;
    }

    TestFolder folder;
    std::vector<std::unique_ptr<ClientTable>> tables;
    std::vector<TableDriver*> drivers;
};

TEST_F(TableTransactionTest, OnlyACommitKeepsTheWrites) {
    struct Case {
        const char* name;
        void (*end)(TableTransaction&);
        long long kept;
    };
    // Every case writes one record to each table inside a transaction, then ends the transaction
    // its own way; only a commit that succeeds keeps the writes.
    const Case cases[] = {
        {"committed", [](TableTransaction& t) { EXPECT_EQ(t.commit(), 0); }, 1},
        {"rolled back", [](TableTransaction& t) { t.rollback(); }, 0},
        {"dropped", [](TableTransaction& t) { TableTransaction gone = std::move(t); }, 0},
        {"replaced", [](TableTransaction& t) { t = TableTransaction(); }, 0},
        {"moved on, then committed",
         [](TableTransaction& t) {
             TableTransaction moved = std::move(t);
             // Assigning to the moved-from object must not end the transaction `moved` now holds,
             // or that commit would find nothing to commit.
             t = TableTransaction();  // what was moved from ends nothing
             EXPECT_EQ(moved.commit(), 0);
         },
         1},
    };
    // Holds the running count of kept records: it grows by 1 after a committed case and goes back
    // to 0 once that record is deleted again.
    long long expected = 0;
    for (const Case& c : cases) {
        TableTransaction transaction = TableTransaction::begin(drivers, 1);
        ASSERT_EQ(transaction.code(), 0) << c.name;
        ASSERT_TRUE(transaction.underWay());
        addToBoth();
        c.end(transaction);
        EXPECT_FALSE(transaction.underWay()) << c.name;
        expected += c.kept;
        EXPECT_EQ(recordsOf(clients()), expected) << c.name;
        EXPECT_EQ(recordsOf(accounts()), expected) << c.name;
        // The fetch through the test's own table finds the record exactly when the case kept it.
        ASSERT_EQ(fetch(*tables[0], "2-7") == 0, c.kept == 1) << c.name;
        if (c.kept == 1) {
            ASSERT_EQ((*tables[0])->deleteCurrent(), 0);
            ASSERT_EQ(fetch(*tables[1], "2-7"), 0);
            ASSERT_EQ((*tables[1])->deleteCurrent(), 0);
            // The kept records are deleted from both tables, so the next case starts again from
            // empty tables.
            expected = 0;
        }
    }
}

// SQLite keeps its locks per file, across the connections of a process too: a connection
// holding a read open makes the commit wait for it, then refuse.
TEST_F(TableTransactionTest, ACommitRefusedWhileAnotherConnectionReadsKeepsNothing) {
    // A plain SQLite connection outside the runtime, opened on the accounts file only.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2((folder.path() / "cuentas.tps").c_str(), &reader,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    // A deferred BEGIN followed by a SELECT holds a shared lock until the transaction ends, which
    // keeps any other connection from committing to that file.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    {
        TableTransaction transaction = TableTransaction::begin(drivers, 0);
        ASSERT_EQ(transaction.code(), 0);
        addToBoth();
        // The commit cannot get its exclusive lock while the reader holds its shared one, so it
        // reports locked, and the code is also left as the last error.
        EXPECT_EQ(transaction.commit(), kErrorLocked);
        EXPECT_EQ(lastRuntimeError().code, kErrorLocked);
        EXPECT_FALSE(transaction.underWay());
    }
    // The reader lets go only after the transaction is gone, so the counts below show that the
    // refused commit rolled back the writes to both files.
    sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(recordsOf(clients()), 0);
    EXPECT_EQ(recordsOf(accounts()), 0);
    // Nothing is left behind: the thread begins again and its tables write on their own.
    TableTransaction again = TableTransaction::begin(drivers, 0);
    EXPECT_EQ(again.code(), 0);
    // A new transaction can begin, which shows the failed one left no thread state behind.
    again.rollback();
    // After the rollback the table writes through its own connection again.
    EXPECT_EQ(tables[1]->add({"3-5", "después", 1, 1, 3}), 0);
    EXPECT_EQ(recordsOf(accounts()), 1);
}

}  // namespace
}  // namespace zev::testing
