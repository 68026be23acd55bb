// Transactions and table locks over remote tables of one owner string on the calling thread.

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "runtime/core/runtime_error.h"
#include "runtime/remote/tests/agency.h"
#include "runtime/tables/local_tables.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

// Two tables with a record each, and a transaction over both.
class RemoteTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(accountTable->open(kOpenShared), 0);
        ASSERT_EQ(bankTable->open(kOpenShared), 0);
        ASSERT_EQ(accountTable.add({"1-9", "cuenta", 1, 100.0, 1}), 0);
        ASSERT_EQ(bankTable.add({"2-7", "banco", 2, 200.0, 2}), 0);
    }

    int start() {
        const std::array<TableDriver*, 2> tables = {accountTable.driver.get(),
                                                    bankTable.driver.get()};
        return accountTable->startTransaction(tables, 5);
    }

    // Writes to both tables: an account added, the bank's record changed, another deleted.
    void writeBoth() {
        ASSERT_EQ(accountTable.add({"3-5", "nueva", 3, 300.0, 3}), 0);
        bankTable.record.clear();
        bankTable.record->RUT = "2-7";
        ASSERT_EQ(bankTable->fetch(kByRut), 0);
        bankTable.record->NOMBRE = "cambiado";
        ASSERT_EQ(bankTable->put(), 0);
        accountTable.record.clear();
        accountTable.record->RUT = "1-9";
        ASSERT_EQ(accountTable->fetch(kByRut), 0);
        ASSERT_EQ(accountTable->deleteCurrent(), 0);
    }

    std::string contents() {
        return psql("SELECT (SELECT string_agg(rut || ' ' || nombre, ',' ORDER BY rut) FROM " +
                    schema.qualified("cuentas") +
                    ") || ' / ' || (SELECT string_agg(rut || ' ' || nombre, ',' ORDER BY rut) "
                    "FROM " +
                    schema.qualified("bancos") + ")");
    }

    TestSchema schema;
    ClientTable accountTable{schema, accounts()};
    ClientTable bankTable{schema, banks()};
};

TEST_F(RemoteTransactionTest, ARollbackLeavesBothTablesUnchanged) {
    const std::string before = contents();
    ASSERT_EQ(before, "1-9 cuenta / 2-7 banco");
    ASSERT_EQ(start(), 0);
    writeBoth();
    // Another connection does not see the writes before the commit.
    EXPECT_EQ(contents(), before);
    ASSERT_EQ(bankTable->rollback(), 0);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(accountTable->records(), 1);
    EXPECT_EQ(bankTable->records(), 1);
}

TEST_F(RemoteTransactionTest, ACommitKeepsTheWritesOfBothTables) {
    ASSERT_EQ(start(), 0);
    writeBoth();
    ASSERT_EQ(accountTable->commit(), 0);
    EXPECT_EQ(contents(), "3-5 nueva / 2-7 cambiado");
}

// A failed write undoes only itself, as locally: the transaction goes on and commits the rest.
TEST_F(RemoteTransactionTest, AFailedWriteLeavesTheTransactionUsable) {
    ASSERT_EQ(start(), 0);
    ASSERT_EQ(accountTable.add({"3-5", "nueva", 3, 300.0, 3}), 0);
    EXPECT_EQ(accountTable.add({"1-9", "repetida", 4, 1.0, 4}), kErrorDuplicateKey);
    bankTable.record.clear();
    bankTable.record->RUT = "2-7";
    ASSERT_EQ(bankTable->fetch(kByRut), 0);
    ASSERT_EQ(bankTable.add({"5-1", "otro", 5, 1.0, 5}), 0);
    bankTable.record.clear();
    bankTable.record->RUT = "5-1";
    ASSERT_EQ(bankTable->fetch(kByRut), 0);
    bankTable.record->RUT = "2-7";
    EXPECT_EQ(bankTable->put(), kErrorDuplicateKey);  // an error on the server, undone alone
    bankTable.record->RUT = "5-1";
    bankTable.record->NOMBRE = "otro más";
    ASSERT_EQ(bankTable->put(), 0);
    ASSERT_EQ(accountTable->commit(), 0);
    EXPECT_EQ(contents(), "1-9 cuenta,3-5 nueva / 2-7 banco,5-1 otro más");
}

TEST_F(RemoteTransactionTest, ATableOfAnotherKindOrNotOpenIsRefused) {
    TestFolder folder;
    RecordBuffer<ClientRecord> localRecord;
    const TableDefinition localDefinition("Locales", "locales.tps", ClientRecord::layout(),
                                          {{"CLI:CLAVERUT", {"CLI:RUT"}, true, true, ""}});
    auto local = makeLocalTable(localDefinition, localRecord.ref(), folder.path());
    ASSERT_EQ(local->create(), 0);
    ASSERT_EQ(local->open(kOpenShared), 0);
    const std::array<TableDriver*, 2> mixed = {accountTable.driver.get(), local.get()};
    EXPECT_EQ(accountTable->startTransaction(mixed, 5), kErrorNotSupported);

    ClientTable closed(schema, accounts());
    const std::array<TableDriver*, 2> withClosed = {accountTable.driver.get(), closed.driver.get()};
    EXPECT_EQ(accountTable->startTransaction(withClosed, 5), kErrorDriver);
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(start(), kErrorDriver);  // one transaction at a time
    ASSERT_EQ(accountTable->rollback(), 0);
}

// The connection dies inside a transaction: nothing of it is kept, the writes after are refused
// until the caller ends it, and the next one works on a new connection.
TEST_F(RemoteTransactionTest, ATransactionLostWithItsConnectionKeepsNothing) {
    ASSERT_EQ(start(), 0);
    ASSERT_EQ(accountTable.add({"3-5", "nueva", 3, 300.0, 3}), 0);
    const auto info = remoteConnectionInfo(*accountTable.driver);
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(
        psql("SELECT pg_terminate_backend(" + std::to_string(info->serverProcess) + ", 10000)"),
        "t");
    EXPECT_EQ(accountTable.add({"4-3", "perdida", 4, 1.0, 4}), kErrorDriver);
    EXPECT_EQ(bankTable.add({"4-3", "perdida", 4, 1.0, 4}), kErrorDriver);
    EXPECT_EQ(accountTable->commit(), kErrorDriver);
    EXPECT_NE(lastRuntimeError().fileErrorText.find("no se guardó nada"), std::string::npos);
    EXPECT_EQ(contents(), "1-9 cuenta / 2-7 banco");

    ASSERT_EQ(start(), 0);
    ASSERT_EQ(accountTable.add({"3-5", "nueva", 3, 300.0, 3}), 0);
    ASSERT_EQ(accountTable->commit(), 0);
    EXPECT_EQ(contents(), "1-9 cuenta,3-5 nueva / 2-7 banco");
}

// Another thread has a connection of its own: it reads a locked table but waits its "Recover="
// seconds to write it and gets 32; after unlock its write goes through.
TEST_F(RemoteTransactionTest, ALockedTableMakesOtherConnectionsWaitToWrite) {
    ASSERT_EQ(accountTable->lock(), 0);
    ASSERT_EQ(accountTable.add({"3-5", "bajo llave", 3, 1.0, 3}), 0);
    int read = -1;
    int written = -1;
    std::thread other([&] {
        ClientTable elsewhere(schema, accounts());
        ASSERT_EQ(elsewhere->open(kOpenShared), 0);
        ASSERT_EQ(elsewhere->send("Recover=1"), 0);
        read = static_cast<int>(elsewhere->records());
        written = elsewhere.add({"4-3", "espera", 4, 1.0, 4});
    });
    other.join();
    EXPECT_EQ(read, 1);  // the locker's write is not seen before unlock
    EXPECT_EQ(written, kErrorLocked);
    ASSERT_EQ(accountTable->unlock(), 0);
    EXPECT_EQ(contents(), "1-9 cuenta,3-5 bajo llave / 2-7 banco");

    std::thread after([&] {
        ClientTable elsewhere(schema, accounts());
        ASSERT_EQ(elsewhere->open(kOpenShared), 0);
        written = elsewhere.add({"4-3", "ya", 4, 1.0, 4});
    });
    after.join();
    EXPECT_EQ(written, 0);
}

}  // namespace
}  // namespace zev::testing
