// The sharing bits of the open modes: tables open denying writes or all, as other drivers,
// threads and processes find them; the holder's own reads and writes, through its transaction
// too; and tables free again once the holder closes them or its process is killed.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <thread>

#include "runtime/core/runtime_error.h"
#include "runtime/tables/tests/sample_tables.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

constexpr std::uint8_t kReadWriteDenyWrite = kOpenReadWrite | kOpenDenyWrite;  // 22h
constexpr std::uint8_t kReadWriteDenyAll = kOpenReadWrite | kOpenDenyAll;      // 12h

bool writes(std::uint8_t mode) {
    return (mode & kOpenAccessBits) != kOpenRead;
}

// Runs `work` on a thread of its own, as another connection of this process does.
template <class Work>
auto onAnotherThread(Work work) {
    decltype(work()) result{};
    std::thread thread([&] { result = work(); });
    thread.join();
    return result;
}

// What another connection got: its open (read/write, shared), then, if it opened, its add and
// the count of records it read.
struct Others {
    int open = -1;
    int add = -1;
    long long records = -1;
};

Others tryAsAnotherConnection(const std::filesystem::path& folder, const Client& client) {
    ClientTable other(folder);
    other->send("Recover=0");
    Others seen;
    seen.open = other->open(kOpenShared);
    if (seen.open == 0) {
        seen.add = other.add(client);
        seen.records = other->records();
    }
    return seen;
}

class LocalTableDenyTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const TableDefinition* definition : {&clients(), &accounts()}) {
            ClientTable table(folder.path(), *definition);
            ASSERT_EQ(table->create(), 0);
        }
        ClientTable table(folder.path());
        ASSERT_EQ(table->open(kOpenShared), 0);
        ASSERT_EQ(table.add({"1-9", "peña", 20, 10.0, 1}), 0);
    }

    // A client table open with `mode`, refused locks reported at once.
    std::unique_ptr<ClientTable> opened(std::uint8_t mode,
                                        const TableDefinition& definition = clients()) {
        auto table = std::make_unique<ClientTable>(folder.path(), definition);
        EXPECT_EQ((*table)->send("Recover=0"), 0);
        EXPECT_EQ((*table)->open(mode), 0);
        return table;
    }
    Others tryAsAnother(const Client& client) {
        return onAnotherThread([&] { return tryAsAnotherConnection(folder.path(), client); });
    }
    long long recordsOf(const TableDefinition& definition) {
        ClientTable table(folder.path(), definition);
        table->open(kOpenRead | kOpenDenyNone);
        return table->records();
    }

    TestFolder folder;
};

// The mode the holder opens with, and what another connection's open and add give meanwhile.
struct SharingCase {
    const char* name;
    std::uint8_t mode;
    int otherOpen;
    int otherAdd;
};

const SharingCase kSharingCases[] = {
    {"ReadWriteShared", kOpenShared, kErrorNone, kErrorNone},
    {"ReadShared", kOpenRead | kOpenDenyNone, kErrorNone, kErrorNone},
    {"NoSharingBits", kOpenReadWrite, kErrorNone, kErrorNone},
    {"ReadWriteDenyWrite", kReadWriteDenyWrite, kErrorNone, kErrorLocked},
    {"ReadDenyWrite", kOpenRead | kOpenDenyWrite, kErrorNone, kErrorLocked},
    {"ReadWriteDenyAll", kReadWriteDenyAll, kErrorLocked, -1},
    {"ReadDenyAll", kOpenRead | kOpenDenyAll, kErrorLocked, -1},
    {"DenyReadIsDenyAll", kOpenReadWrite | kOpenDenyRead, kErrorLocked, -1},
};

class LocalTableSharingModeTest : public LocalTableDenyTest,
                                  public ::testing::WithParamInterface<SharingCase> {};

TEST_P(LocalTableSharingModeTest, OthersOpenAndWriteAsTheHoldersModeAllows) {
    const SharingCase& c = GetParam();
    auto holder = opened(c.mode);
    long long expected = 1;
    if (writes(c.mode)) {
        EXPECT_EQ(holder->add({"2-7", "del dueño", 30, 5.0, 2}), 0);
        ++expected;
    }

    const Others seen = tryAsAnother({"3-5", "de otro", 1, 1, 3});
    EXPECT_EQ(seen.open, c.otherOpen);
    EXPECT_EQ(seen.add, c.otherAdd);
    if (seen.add == 0) {
        ++expected;
    }
    if (seen.open == 0) {
        EXPECT_EQ(seen.records, expected);  // others read whatever they may write
    }
    // The holder reads and writes as usual meanwhile.
    EXPECT_EQ((*holder)->records(), expected);
    holder->record->RUT = "1-9";
    ASSERT_EQ((*holder)->fetch(kByRut), 0);
    if (writes(c.mode)) {
        holder->record->NOMBRE = "cambiado por el dueño";
        EXPECT_EQ((*holder)->put(), 0);
    }

    // Closed, the table is free for everyone again.
    ASSERT_EQ((*holder)->close(), 0);
    const Others after = tryAsAnother({"4-3", "después", 1, 1, 4});
    EXPECT_EQ(after.open, 0);
    EXPECT_EQ(after.add, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, LocalTableSharingModeTest, ::testing::ValuesIn(kSharingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalTableDenyTest, SharingBitsOfNoMeaningAreNotSupported) {
    ClientTable table(folder.path());
    EXPECT_EQ(table->open(kOpenReadWrite | 0x50), kErrorNotSupported);
    EXPECT_FALSE(table->isOpen());
}

// Every way another connection writes a table, each refused while the table is open denying
// writes, the holder's record untouched.
struct OtherWrite {
    const char* name;
    std::function<int(ClientTable&)> write;
};

int fetchFirst(ClientTable& table) {
    table.record.clear();
    table.record->RUT = "1-9";
    return table->fetch(kByRut);
}

const OtherWrite kOtherWrites[] = {
    {"Add",
     [](ClientTable& t) {
         return t.add({"3-5", "de otro", 1, 1, 3});
     }},
    {"Put",
     [](ClientTable& t) {
         EXPECT_EQ(fetchFirst(t), 0);  // reading is allowed
         t.record->NOMBRE = "de otro";
         return t->put();
     }},
    {"DeleteCurrent",
     [](ClientTable& t) {
         EXPECT_EQ(fetchFirst(t), 0);
         return t->deleteCurrent();
     }},
    {"Empty", [](ClientTable& t) { return t->empty(); }},
    {"Lock", [](ClientTable& t) { return t->lock(); }},
    {"RebuildKeys", [](ClientTable& t) { return t->rebuildKeys(); }},
    {"Transaction",
     [](ClientTable& t) {
         TableDriver* const tables[] = {t.driver.get()};
         return t->startTransaction(tables, 0);
     }},
    {"CreateWhileClosed",
     [](ClientTable& t) {
         t->close();
         return t->create();
     }},
    {"RebuildKeysWhileClosed",
     [](ClientTable& t) {
         t->close();
         return t->rebuildKeys();
     }},
};

class LocalTableOtherWriteTest : public LocalTableDenyTest,
                                 public ::testing::WithParamInterface<OtherWrite> {};

TEST_P(LocalTableOtherWriteTest, IsRefusedWhileAnotherConnectionDeniesWriting) {
    auto holder = opened(kReadWriteDenyWrite);
    const int code = onAnotherThread([this] {
        ClientTable other(folder.path());
        other->send("Recover=0");
        EXPECT_EQ(other->open(kOpenShared), 0);
        const int written = GetParam().write(other);
        other->rollback();
        return written;
    });
    EXPECT_EQ(code, kErrorLocked);
    EXPECT_EQ(lastRuntimeError().code, 0);  // the other thread's error stays its own
    holder->record->RUT = "1-9";
    ASSERT_EQ((*holder)->fetch(kByRut), 0);
    EXPECT_EQ(holder->record->NOMBRE.str(), "peña");
    EXPECT_EQ((*holder)->records(), 1);
}

INSTANTIATE_TEST_SUITE_P(Writes, LocalTableOtherWriteTest, ::testing::ValuesIn(kOtherWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// Two drivers of one thread are two connections too: only the one that denies writes.
TEST_F(LocalTableDenyTest, AnotherDriverOfTheSameThreadIsAnotherConnection) {
    auto holder = opened(kReadWriteDenyWrite);
    auto other = opened(kOpenShared);
    EXPECT_EQ(other->add({"3-5", "de otro", 1, 1, 3}), kErrorLocked);
    EXPECT_EQ(holder->add({"2-7", "del dueño", 1, 1, 2}), 0);
    EXPECT_EQ((*other)->records(), 2);
}

TEST_F(LocalTableDenyTest, TheHoldersTransactionWritesAndCommits) {
    auto holder = opened(kReadWriteDenyWrite);
    auto accounts = opened(kOpenShared, zev::testing::accounts());
    const std::vector<TableDriver*> both{holder->driver.get(), accounts->driver.get()};

    ASSERT_EQ((*holder)->startTransaction(both, 1), 0);
    EXPECT_EQ(holder->add({"2-7", "en transacción", 1, 1, 2}), 0);
    EXPECT_EQ(accounts->add({"2-7", "cuenta", 1, 1, 2}), 0);
    EXPECT_EQ(tryAsAnother({"3-5", "de otro", 1, 1, 3}).add, kErrorLocked);
    ASSERT_EQ((*holder)->commit(), 0);
    EXPECT_EQ(recordsOf(clients()), 2);
    EXPECT_EQ(recordsOf(zev::testing::accounts()), 1);

    ASSERT_EQ((*holder)->startTransaction(both, 1), 0);
    EXPECT_EQ(holder->add({"4-3", "deshecho", 1, 1, 4}), 0);
    ASSERT_EQ((*holder)->rollback(), 0);
    EXPECT_EQ(recordsOf(clients()), 2);

    // Still denied after the transaction; free once the holder closes.
    EXPECT_EQ(tryAsAnother({"3-5", "de otro", 1, 1, 3}).add, kErrorLocked);
    holder.reset();
    EXPECT_EQ(tryAsAnother({"3-5", "de otro", 1, 1, 3}).add, 0);
}

// A table that closes inside its transaction keeps its sharing until the transaction ends,
// since its writes are not over before: no other connection takes a deny meanwhile.
TEST_F(LocalTableDenyTest, ATableClosedInsideItsTransactionKeepsItsSharingUntilItEnds) {
    for (const std::uint8_t mode : {kReadWriteDenyWrite, kOpenShared}) {
        SCOPED_TRACE(mode);
        auto table = opened(mode);
        auto accounts = opened(kOpenShared, zev::testing::accounts());
        const std::vector<TableDriver*> both{table->driver.get(), accounts->driver.get()};
        ASSERT_EQ((*accounts)->startTransaction(both, 1), 0);
        ASSERT_EQ(table->add({"R" + std::to_string(mode), "en transacción", 1, 1, mode}), 0);
        ASSERT_EQ((*table)->close(), 0);
        auto denyWrite = [this] {
            return onAnotherThread([this] {
                ClientTable other(folder.path());
                other->send("Recover=0");
                return other->open(kReadWriteDenyWrite);
            });
        };
        EXPECT_EQ(denyWrite(), kErrorLocked);
        ASSERT_EQ((*accounts)->commit(), 0);
        EXPECT_EQ(denyWrite(), 0);
    }
    EXPECT_EQ(recordsOf(clients()), 3);
}

// A deny is had only while no other connection writes (denying all: has the table open) and
// none denies.
TEST_F(LocalTableDenyTest, ADenyWaitsForOthersWritesAndOpens) {
    auto writer = opened(kOpenShared);
    ASSERT_EQ((*writer)->lock(), 0);
    ClientTable denier(folder.path());
    ASSERT_EQ(denier->send("Recover=0"), 0);
    EXPECT_EQ(denier->open(kReadWriteDenyWrite), kErrorLocked);
    EXPECT_FALSE(denier->isOpen());
    ASSERT_EQ((*writer)->unlock(), 0);
    // Open but not writing, it does not keep a deny write out; it does keep a deny all out.
    EXPECT_EQ(denier->open(kReadWriteDenyAll), kErrorLocked);
    ASSERT_EQ(denier->open(kReadWriteDenyWrite), 0);
    EXPECT_EQ(writer->add({"3-5", "de otro", 1, 1, 3}), kErrorLocked);

    ClientTable second(folder.path());
    ASSERT_EQ(second->send("Recover=0"), 0);
    EXPECT_EQ(second->open(kReadWriteDenyWrite), kErrorLocked);
    EXPECT_EQ(second->open(kOpenRead | kOpenDenyWrite), kErrorLocked);
    EXPECT_EQ(second->open(kOpenRead | kOpenDenyNone), 0);

    ASSERT_EQ(denier->close(), 0);
    ASSERT_EQ(second->close(), 0);
    (*writer)->close();
    EXPECT_EQ(denier->open(kReadWriteDenyAll), 0);
}

// A connection told to recover waits for the deny to go: a holder on another thread closes
// while it waits.
struct WaitCase {
    const char* name;
    std::uint8_t mode;
    std::function<int(ClientTable&)> attempt;  // on a table not yet open
};

const WaitCase kWaitCases[] = {
    {"WriteWaitsOutADenyWrite", kReadWriteDenyWrite,
     [](ClientTable& t) {
         EXPECT_EQ(t->open(kOpenShared), 0);
         return t.add({"3-5", "de otro", 1, 1, 3});
     }},
    {"OpenWaitsOutADenyAll", kReadWriteDenyAll,
     [](ClientTable& t) { return t->open(kOpenShared); }},
};

class LocalTableDenyWaitTest : public LocalTableDenyTest,
                               public ::testing::WithParamInterface<WaitCase> {};

TEST_P(LocalTableDenyWaitTest, RecoverWaitsUntilTheHolderCloses) {
    Signal held;
    std::thread holderThread([this, &held] {
        ClientTable holder(folder.path());
        EXPECT_EQ(holder->open(GetParam().mode), 0);
        held.raise();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    ASSERT_TRUE(held.wait());
    ClientTable waiter(folder.path());
    ASSERT_EQ(waiter->send("Recover=10"), 0);
    EXPECT_EQ(GetParam().attempt(waiter), 0);
    holderThread.join();
}

INSTANTIATE_TEST_SUITE_P(Waits, LocalTableDenyWaitTest, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- other processes -------------------------------------------------------------------------

// A child process that opens the clients with a mode, adds a record when its mode writes, tells
// the parent the code it got, and keeps the table open until told to close it or killed.
class HolderProcess {
public:
    HolderProcess(const std::filesystem::path& folder, std::uint8_t mode) {
        if (pipe(toParent_) != 0 || pipe(toChild_) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            ClientTable holder(folder);
            int code = holder->open(mode);
            if (code == 0 && writes(mode)) {
                code = holder.add({"8-8", "del otro proceso", 1, 1, 8});
            }
            const char byte = static_cast<char>(code);
            [[maybe_unused]] const auto told = ::write(toParent_[1], &byte, 1);
            char go = 0;
            [[maybe_unused]] const auto heard = ::read(toChild_[0], &go, 1);
            _exit(holder->close());
        }
    }
    ~HolderProcess() {
        if (pid_ > 0) {
            kill();
        }
        for (int fd : {toParent_[0], toParent_[1], toChild_[0], toChild_[1]}) {
            ::close(fd);
        }
    }
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;

    // The code the child's open (and add) gave, once it holds the table.
    int held() const {
        char byte = -1;
        return ::read(toParent_[0], &byte, 1) == 1 ? byte : -1;
    }
    // The child's close code.
    int close() {
        const char go = 1;
        [[maybe_unused]] const auto told = ::write(toChild_[1], &go, 1);
        int status = 0;
        waitpid(std::exchange(pid_, -1), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        waitpid(std::exchange(pid_, -1), nullptr, 0);
    }

private:
    pid_t pid_ = -1;
    int toParent_[2] = {-1, -1};
    int toChild_[2] = {-1, -1};
};

struct ProcessCase {
    const char* name;
    std::uint8_t mode;
    bool killed;  // else closed
    int otherOpen;
    int otherAdd;
};

const ProcessCase kProcessCases[] = {
    {"DenyWriteClosed", kReadWriteDenyWrite, false, kErrorNone, kErrorLocked},
    {"DenyWriteKilled", kReadWriteDenyWrite, true, kErrorNone, kErrorLocked},
    {"DenyAllClosed", kReadWriteDenyAll, false, kErrorLocked, -1},
    {"DenyAllKilled", kReadWriteDenyAll, true, kErrorLocked, -1},
    {"SharedClosed", kOpenShared, false, kErrorNone, kErrorNone},
};

class LocalTableDenyProcessTest : public LocalTableDenyTest,
                                  public ::testing::WithParamInterface<ProcessCase> {};

// No connection of this process is open while the child starts (see sample_tables.h).
TEST_P(LocalTableDenyProcessTest, AnotherProcessDeniesUntilItClosesOrDies) {
    const ProcessCase& c = GetParam();
    HolderProcess child(folder.path(), c.mode);
    ASSERT_EQ(child.held(), 0);

    const Others seen = [&] {
        ClientTable other(folder.path());
        other->send("Recover=1");  // waits a second for the child, in vain
        Others got;
        got.open = other->open(kOpenShared);
        if (got.open == 0) {
            got.add = other.add({"3-5", "de este proceso", 1, 1, 3});
            got.records = other->records();
        }
        return got;
    }();
    EXPECT_EQ(seen.open, c.otherOpen);
    EXPECT_EQ(seen.add, c.otherAdd);
    if (seen.open == 0) {
        EXPECT_EQ(seen.records, seen.add == 0 ? 3 : 2);  // the child's record reads
    }

    if (c.killed) {
        child.kill();
    } else {
        EXPECT_EQ(child.close(), 0);
    }
    const Others after = tryAsAnotherConnection(folder.path(), {"4-3", "después", 1, 1, 4});
    EXPECT_EQ(after.open, 0);
    EXPECT_EQ(after.add, 0);
}

INSTANTIATE_TEST_SUITE_P(Processes, LocalTableDenyProcessTest, ::testing::ValuesIn(kProcessCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zev::testing
