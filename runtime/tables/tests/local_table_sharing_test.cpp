// Several connections, threads and processes on the same local table files: changed records,
// locks waited out or reported, transactions kept or undone together, and a writer killed
// halfway.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "runtime/core/runtime_error.h"
#include "runtime/tables/sqlite_handles.h"
#include "runtime/tables/tests/sample_tables.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

class LocalTableSharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const TableDefinition* definition : {&clients(), &accounts(), &banks()}) {
            ClientTable table(folder.path(), *definition);
            ASSERT_EQ(table->create(), 0);
        }
        ClientTable table(folder.path());
        ASSERT_EQ(table->open(kOpenShared), 0);
        ASSERT_EQ(table.add({"1-9", "peña", 20, 10.0, 1}), 0);
    }

    // A client table of `definition`, open for reading and writing.
    std::unique_ptr<ClientTable> opened(const TableDefinition& definition = clients()) {
        auto table = std::make_unique<ClientTable>(folder.path(), definition);
        EXPECT_EQ((*table)->open(kOpenShared), 0);
        return table;
    }
    static int fetch(ClientTable& table, const char* rut) {
        table.record.clear();
        table.record->RUT = rut;
        return table->fetch(kByRut);
    }
    long long recordsOf(const TableDefinition& definition) {
        return (*opened(definition))->records();
    }

    TestFolder folder;
};

TEST_F(LocalTableSharingTest, APutOverARecordChangedSinceItWasWatchedGives89) {
    auto mine = opened();
    auto theirs = opened();
    ASSERT_EQ(fetch(*mine, "1-9"), 0);
    (*mine)->watch();
    const TablePosition position = (*mine)->position(kRecordOrder);
    ASSERT_EQ(fetch(*theirs, "1-9"), 0);
    theirs->record->NOMBRE = "de ellos";
    ASSERT_EQ((*theirs)->put(), 0);

    mine->record->NOMBRE = "mío";
    EXPECT_EQ((*mine)->put(), kErrorRecordChanged);
    EXPECT_EQ(lastRuntimeError().code, kErrorRecordChanged);
    // As the file manager does: read the other version again, watched, and write over it.
    ASSERT_EQ((*mine)->reget(position), 0);
    EXPECT_EQ(mine->record->NOMBRE.str(), "de ellos");
    (*mine)->watch();
    mine->record->NOMBRE = "mío";
    EXPECT_EQ((*mine)->put(), 0);
    ASSERT_EQ(fetch(*theirs, "1-9"), 0);
    EXPECT_EQ(theirs->record->NOMBRE.str(), "mío");
}

TEST_F(LocalTableSharingTest, AWatchedRecordDeletedElsewhereGives89AndUnwatched33) {
    auto mine = opened();
    auto theirs = opened();
    ASSERT_EQ(fetch(*mine, "1-9"), 0);
    (*mine)->watch();
    ASSERT_EQ(fetch(*theirs, "1-9"), 0);
    ASSERT_EQ((*theirs)->deleteCurrent(), 0);
    EXPECT_EQ((*mine)->put(), kErrorRecordChanged);
    EXPECT_EQ((*mine)->put(), kErrorNoRecord);
}

// A form saves the record it shows, watched, as often as the person confirms it: each of the
// program's own puts counts one change, so the next watched put finds the count it left.
TEST_F(LocalTableSharingTest, TheProgramsOwnPutsCountOneChangeEach) {
    const std::filesystem::path file = folder.path() / "clientes.tps";
    const std::string changes = "SELECT zev_cambios FROM registros WHERE RUT = '1-9'";
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        const int before = std::stoi(runSql(file, changes));
        auto table = opened();
        TableDriver* const drivers[] = {table->driver.get()};
        if (inTransaction) {
            ASSERT_EQ((*table)->startTransaction(drivers, 1), 0);
        }
        ASSERT_EQ(fetch(*table, "1-9"), 0);
        for (const char* name : {"primera", "segunda"}) {
            (*table)->watch();
            table->record->NOMBRE = name;
            EXPECT_EQ((*table)->put(), 0) << name;
        }
        if (inTransaction) {
            ASSERT_EQ((*table)->commit(), 0);
        }
        EXPECT_EQ(runSql(file, changes), std::to_string(before + 2));
    }
}

// Another SQLite program (here one that knows the collation, as the extension makes every one)
// edits a record a form watches without touching its change counter.
TEST_F(LocalTableSharingTest, AnotherProgramsEditOfAWatchedRecordGives89) {
    auto mine = opened();
    ASSERT_EQ(fetch(*mine, "1-9"), 0);
    (*mine)->watch();
    ASSERT_EQ(runSql(folder.path() / "clientes.tps",
                     "UPDATE registros SET NOMBRE = 'Peñarol' WHERE RUT = '1-9'"),
              "");
    mine->record->NOMBRE = "mío";
    EXPECT_EQ((*mine)->put(), kErrorRecordChanged);
    ASSERT_EQ(fetch(*mine, "1-9"), 0);
    EXPECT_EQ(mine->record->NOMBRE.str(), "Peñarol");
}

// Files written before the change trigger existed get it the first time the program opens them
// to write; reading leaves them as they are.
TEST_F(LocalTableSharingTest, AnOldFileGetsTheChangeTriggerWhenOpenedToWrite) {
    const std::filesystem::path file = folder.path() / "clientes.tps";
    const std::string triggers = "SELECT count(*) FROM sqlite_schema WHERE type = 'trigger'";
    ASSERT_EQ(runSql(file, triggers), "1");
    ASSERT_EQ(runSql(file, "DROP TRIGGER zev_cambios_ajenos; " + triggers), "0");
    {
        ClientTable reader(folder.path());
        ASSERT_EQ(reader->open(kOpenRead | kOpenDenyNone), 0);
        EXPECT_EQ(reader->records(), 1);
    }
    EXPECT_EQ(runSql(file, triggers), "0");

    auto mine = opened();
    EXPECT_EQ(runSql(file, triggers), "1");
    ASSERT_EQ(fetch(*mine, "1-9"), 0);
    (*mine)->watch();
    ASSERT_EQ(runSql(file, "UPDATE registros SET NOMBRE = 'Peñarol' WHERE RUT = '1-9'"), "");
    EXPECT_EQ((*mine)->put(), kErrorRecordChanged);
}

// Adding the trigger is a write: while another connection holds the file's write lock past
// the wait, the open gives 32 and leaves the table closed, and succeeds once the lock is gone.
TEST_F(LocalTableSharingTest, AnOldFileLockedByAnotherWriterOpensOnceTheLockIsGone) {
    const std::filesystem::path file = folder.path() / "clientes.tps";
    ASSERT_EQ(runSql(file, "DROP TRIGGER zev_cambios_ajenos"), "");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    const sqlite::DatabaseHandle writer(raw);
    ASSERT_EQ(sqlite3_exec(writer.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    ClientTable table(folder.path());
    ASSERT_EQ(table->send("Recover=0"), 0);
    EXPECT_EQ(table->open(kOpenShared), kErrorLocked);
    EXPECT_FALSE(table->isOpen());
    ASSERT_EQ(sqlite3_exec(writer.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(table->open(kOpenShared), 0);
    EXPECT_EQ(runSql(file, "SELECT count(*) FROM sqlite_schema WHERE type = 'trigger'"), "1");
}

TEST_F(LocalTableSharingTest, PutAndDeleteNeedACurrentRecord) {
    auto table = opened();
    EXPECT_EQ((*table)->put(), kErrorNoRecord);
    EXPECT_EQ((*table)->deleteCurrent(), kErrorNoRecord);
    ASSERT_EQ(table->add({"2-7", "otro", 1, 1, 2}), 0);
    table->record->NOMBRE = "cambiado";
    EXPECT_EQ((*table)->put(), 0);
    EXPECT_EQ((*table)->deleteCurrent(), 0);
    EXPECT_EQ((*table)->records(), 1);
}

// Threads with their own connections add to one balance, each re-reading and trying again when
// the other changed it first: every addition is kept.
TEST_F(LocalTableSharingTest, WatchedUpdatesFromTwoThreadsLoseNothing) {
    constexpr int kAdditions = 40;
    auto addToBalance = [this] {
        ClientTable table(folder.path());
        table->open(kOpenShared);
        table->send("Recover=10");
        for (int done = 0; done < kAdditions;) {
            if (fetch(table, "1-9") != 0) {
                continue;
            }
            table->watch();
            table.record->SALDO = table.record->SALDO + 1.0;
            done += table->put() == 0 ? 1 : 0;
        }
    };
    std::thread first(addToBalance);
    std::thread second(addToBalance);
    first.join();
    second.join();
    auto table = opened();
    ASSERT_EQ(fetch(*table, "1-9"), 0);
    EXPECT_EQ(table->record->SALDO, 2.0 * kAdditions);
}

TEST_F(LocalTableSharingTest, ALockedTableRefusesOtherWritersUntilUnlocked) {
    auto locker = opened();
    auto other = opened();
    ASSERT_EQ((*other)->send("Recover=0"), 0);
    ASSERT_EQ((*locker)->lock(), 0);
    EXPECT_EQ(locker->add({"2-7", "del dueño", 1, 1, 2}), 0);
    EXPECT_EQ(other->add({"3-5", "de otro", 1, 1, 3}), kErrorLocked);
    EXPECT_EQ((*other)->records(), 1);  // readers still read, without the uncommitted record
    ASSERT_EQ((*locker)->unlock(), 0);
    EXPECT_EQ(other->add({"3-5", "de otro", 1, 1, 3}), 0);
    EXPECT_EQ((*other)->records(), 3);
}

TEST_F(LocalTableSharingTest, ADriverGoneWhileLockedKeepsWhatItWrote) {
    auto locker = opened();
    ASSERT_EQ((*locker)->lock(), 0);
    ASSERT_EQ(locker->add({"2-7", "bajo bloqueo", 1, 1, 2}), 0);
    locker.reset();
    EXPECT_EQ(recordsOf(clients()), 2);
}

// A child process takes the table's write lock and keeps it for `holdMilliseconds` (or until
// told to let go when 0), meanwhile the parent tries to add with "Recover=<seconds>".
int addWhileAnotherProcessHoldsTheLock(const std::filesystem::path& folder, int recoverSeconds,
                                       int holdMilliseconds) {
    Signal locked;
    Signal release;
    const pid_t child = fork();
    if (child == 0) {
        ClientTable holder(folder);
        holder->open(kOpenShared);
        holder->lock();
        holder.add({"8-8", "del otro proceso", 1, 1, 8});
        locked.raise();
        if (holdMilliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMilliseconds));
        } else {
            release.wait();
        }
        _exit(holder->unlock());
    }
    locked.wait();
    int code = 0;
    {
        ClientTable waiter(folder);
        waiter->open(kOpenShared);
        waiter->send("Recover=" + std::to_string(recoverSeconds));
        code = waiter.add({"9-9", "de este proceso", 1, 1, 9});
    }
    release.raise();
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return code;
}

TEST_F(LocalTableSharingTest, RecoverWaitsOutALockHeldByAnotherProcess) {
    EXPECT_EQ(addWhileAnotherProcessHoldsTheLock(folder.path(), 10, 300), 0);
    EXPECT_EQ(recordsOf(clients()), 3);
}

TEST_F(LocalTableSharingTest, ALockHeldPastTheWaitGives32) {
    EXPECT_EQ(addWhileAnotherProcessHoldsTheLock(folder.path(), 1, 0), kErrorLocked);
    EXPECT_EQ(recordsOf(clients()), 2);
}

class LocalTableTransactionTest : public LocalTableSharingTest {
protected:
    void SetUp() override {
        LocalTableSharingTest::SetUp();
        tables.push_back(opened(clients()));
        tables.push_back(opened(accounts()));
        tables.push_back(opened(banks()));
        for (auto& table : tables) {
            drivers.push_back(table->driver.get());
        }
    }
    void addToEach() {
        ASSERT_EQ(tables[0]->add({"2-7", "en transacción", 1, 1, 2}), 0);
        ASSERT_EQ(tables[1]->add({"2-7", "cuenta", 1, 1, 2}), 0);
        ASSERT_EQ(tables[2]->add({"2-7", "banco", 1, 1, 2}), 0);
    }

    std::vector<std::unique_ptr<ClientTable>> tables;
    std::vector<TableDriver*> drivers;
};

TEST_F(LocalTableTransactionTest, ARollbackUndoesTheWritesOfEveryTable) {
    ASSERT_EQ((*tables[0])->startTransaction(drivers, 1), 0);
    addToEach();
    // Reads inside the transaction see its writes; other connections cannot write meanwhile.
    EXPECT_EQ(fetch(*tables[0], "2-7"), 0);
    auto outsider = opened(accounts());
    ASSERT_EQ((*outsider)->send("Recover=0"), 0);
    EXPECT_EQ(outsider->add({"3-5", "fuera", 1, 1, 3}), kErrorLocked);
    ASSERT_EQ((*tables[0])->rollback(), 0);
    EXPECT_EQ(recordsOf(clients()), 1);
    EXPECT_EQ(recordsOf(accounts()), 0);
    EXPECT_EQ(recordsOf(banks()), 0);
    EXPECT_EQ(outsider->add({"3-5", "fuera", 1, 1, 3}), 0);
}

TEST_F(LocalTableTransactionTest, ACommitKeepsTheWritesOfEveryTable) {
    ASSERT_EQ((*tables[0])->startTransaction(drivers, 1), 0);
    addToEach();
    ASSERT_EQ((*tables[0])->commit(), 0);
    EXPECT_EQ(recordsOf(clients()), 2);
    EXPECT_EQ(recordsOf(accounts()), 1);
    EXPECT_EQ(recordsOf(banks()), 1);
    // After the transaction each table writes through its own connection again.
    EXPECT_EQ(tables[1]->add({"3-5", "después", 1, 1, 3}), 0);
    EXPECT_EQ(recordsOf(accounts()), 2);
    // The transaction's scratch file went with it.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("~zev-")) << entry.path();
    }
}

TEST_F(LocalTableTransactionTest, ASecondTransactionOrAClosedTableIsRefused) {
    ASSERT_EQ((*tables[0])->startTransaction(drivers, 1), 0);
    EXPECT_EQ((*tables[1])->startTransaction(drivers, 1), kErrorDriver);
    ASSERT_EQ((*tables[0])->rollback(), 0);
    (*tables[2])->close();
    EXPECT_EQ((*tables[0])->startTransaction(drivers, 1), kErrorDriver);
}

TEST_F(LocalTableTransactionTest, LocksNotHadWithinTheTimeOutGive32) {
    ASSERT_EQ((*tables[1])->lock(), 0);
    const std::vector<TableDriver*> others{drivers[0], drivers[2]};
    auto sameFile = opened(accounts());
    const std::vector<TableDriver*> withLocked{drivers[0], sameFile->driver.get()};
    EXPECT_EQ((*tables[0])->startTransaction(withLocked, 0), kErrorLocked);
    EXPECT_EQ((*tables[0])->startTransaction(others, 0), 0);
    EXPECT_EQ((*tables[0])->commit(), 0);
}

// A process killed between the writes of a transaction over two tables leaves both as they
// were before it: the next open rolls each file back from its journal.
TEST_F(LocalTableTransactionTest, AWriterKilledHalfwayLeavesEveryTableConsistent) {
    tables.clear();  // no connection of this process may cross the fork
    drivers.clear();
    Signal written;
    const pid_t child = fork();
    if (child == 0) {
        ClientTable first(folder.path(), clients());
        ClientTable second(folder.path(), accounts());
        first->open(kOpenShared);
        second->open(kOpenShared);
        const std::vector<TableDriver*> both{first.driver.get(), second.driver.get()};
        first->startTransaction(both, 5);
        // Enough to spill changed pages into the files before the commit.
        for (int i = 0; i < 6000; ++i) {
            const std::string rut = "T" + std::to_string(i);
            first.add({rut, std::string(60, 'x'), i, 1.0, 1000 + i});
            second.add({rut, std::string(60, 'y'), i, 1.0, 1000 + i});
        }
        written.raise();
        pause();
        _exit(0);
    }
    ASSERT_TRUE(written.wait());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "clientes.tps-journal"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "cuentas.tps-journal"));

    EXPECT_EQ(recordsOf(clients()), 1);
    EXPECT_EQ(recordsOf(accounts()), 0);
    EXPECT_EQ(runSql(folder.path() / "clientes.tps", "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(runSql(folder.path() / "cuentas.tps", "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace zev::testing
