/*
 * Tests FileManager, which wraps a table driver over a record buffer and reports through an
 * ErrorManager. It adds opening on demand, creation, auto-numbering, duplicate and concurrency
 * handling, and snapshots. Each test uses the TableTest fixture's temporary folder, scripted boxes
 * and error manager, and table() pairs a record buffer with a manager for a definition in that
 * folder. Cases that need another station, a read-only file or a full disk run in a forked child
 * or a TableHolder, with results passed back as exit codes.
 */
#include "framework/file_manager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "framework/tests/table_fixture.h"
#include "framework/tests/table_holder.h"
#include "framework/usage_tracker.h"
#include "runtime/core/runtime_error.h"

namespace zev {
namespace {

using testing::ManagedTable;
using testing::ProgramEnded;

// Four fields plus one memo, NOTAS; the memo lets snapshots and the full-disk test cover more than
// the fixed record.
#define ZEV_ACCOUNT_FIELDS(F) \
    F(RUT, Text, 20)          \
    F(NUMERO, Long, 4)        \
    F(NOMBRE, Text, 30)       \
    F(SALDO, Real, 8)
#define ZEV_ACCOUNT_MEMOS(M) M(NOTAS, 200)
ZEV_DECLARE_RECORD(AccountRecord, "CTA", ZEV_ACCOUNT_FIELDS, ZEV_ACCOUNT_MEMOS)

const TableDefinition& accounts() {
    // The first key is numbered per RUT, as the auto-number test traces; the second key orders by
    // name.
    static const TableDefinition table(
        "Cuentas", "cuentas.tps", AccountRecord::layout(),
        {
            {"CTA:CLAVERUTNUMERO", {"CTA:RUT", "CTA:NUMERO"}, true, true, "Por Rut y Numero", 2},
            {"CTA:CLAVENOMBRE", {"CTA:NOMBRE"}, false, false, "Por Nombre"},
        });
    return table;
}

#define ZEV_SERIAL_FIELDS(F) \
    F(ID, Long, 4)           \
    F(NOMBRE, Text, 30)
ZEV_DECLARE_RECORD(SerialRecord, "SER", ZEV_SERIAL_FIELDS, ZEV_NO_MEMOS)

const TableDefinition& serials() {
    // ID is numbered by the first key. The name key has no description, so a duplicate on it is
    // reported under the key's label.
    static const TableDefinition table("Series", "series.tps", SerialRecord::layout(),
                                       {
                                           {"SER:CLAVEID", {"SER:ID"}, true, true, "Por Id", 1},
                                           {"SER:CLAVENOMBRE", {"SER:NOMBRE"}, true, false, ""},
                                       });
    return table;
}

// The serials again, with the unique name key ahead of the numbered one.
const TableDefinition& labels() {
    static const TableDefinition table(
        "Rotulos", "rotulos.tps", SerialRecord::layout(),
        {
            {"SER:CLAVENOMBRE", {"SER:NOMBRE"}, true, true, "Por Nombre"},
            {"SER:CLAVEID", {"SER:ID"}, true, false, "Por Id", 1},
        });
    return table;
}

// A single name key with a description, for the duplicate, locking and read-only tests.
const TableDefinition& names() {
    static const TableDefinition table(
        "Nombres", "nombres.tps", SerialRecord::layout(),
        {{"SER:CLAVENOMBRE", {"SER:NOMBRE"}, true, true, "Por Nombre"}});
    return table;
}

// One name key over the account record with its memo, used for the full-disk test.
const TableDefinition& notes() {
    static const TableDefinition table(
        "Notas", "notas.tps", AccountRecord::layout(),
        {{"CTA:CLAVENOMBRE", {"CTA:NOMBRE"}, false, true, "Por Nombre"}});
    return table;
}

class FileManagerTest : public testing::TableTest {
protected:
    template <class Record>
    std::unique_ptr<ManagedTable<Record>> table(const TableDefinition& definition) {
        // Every ManagedTable shares the fixture's error manager, so all messages reach the same
        // scripted boxes.
        return std::make_unique<ManagedTable<Record>>(definition, folder.path(), errors);
    }
};

TEST_F(FileManagerTest, ALazyTableUsedBeforeAnyOpenEndsTheProgram) {
    auto t = table<AccountRecord>(accounts());
    // Without any Open, the first use ends the program with the usage error naming the table.
    EXPECT_THROW(t->manager.Next(), ProgramEnded);
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Error de Uso"});
    EXPECT_NE(boxes->shown().back().text.find("(Cuentas)"), std::string::npos);
}

TEST_F(FileManagerTest, OpeningAMissingTableCreatesItOnlyWhenAllowed) {
    auto created = table<AccountRecord>(accounts());
    EXPECT_EQ(created->manager.Open(), Level::Done);
    EXPECT_EQ(created->manager.Next(), Level::Reported);  // an empty table: end at once
    EXPECT_TRUE(created->manager.AtEnd());
    // The file was created without showing any message.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "cuentas.tps"));
    EXPECT_TRUE(boxes->shown().empty());

    auto refused = table<SerialRecord>(serials());
    refused->manager.Init();
    // With creation turned off, the missing file ends the program with an access error and no file
    // is made.
    refused->manager.SetCreate(false);
    EXPECT_THROW(refused->manager.Open(true), ProgramEnded);
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Error de Acceso"});
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "series.tps"));
}

TEST_F(FileManagerTest, AutoNumbersFollowTheLeadingComponents) {
    auto t = table<AccountRecord>(accounts());
    ASSERT_EQ(t->manager.Open(), Level::Done);
    struct Case {
        const char* rut;
        std::int32_t expected;
    };
    // Trace: A gets 1, then 2; B starts at 1; lowercase a gets 3, so the key treats it as A; B
    // gets 2; AA is a new leading value and starts at 1.
    const Case cases[] = {{"A", 1}, {"A", 2}, {"B", 1}, {"a", 3}, {"B", 2}, {"AA", 1}};
    for (const auto& c : cases) {
        t->buffer.clear();
        t->buffer->RUT = c.rut;
        ASSERT_EQ(t->manager.Insert(), Level::Done) << c.rut;
        EXPECT_EQ(t->buffer->NUMERO, c.expected) << c.rut;
        // After Insert, no number is left pending.
        EXPECT_FALSE(t->manager.AutoIncDone());
    }

    auto single = table<SerialRecord>(serials());
    ASSERT_EQ(single->manager.Open(), Level::Done);
    for (std::int32_t expected = 1; expected <= 3; ++expected) {
        single->buffer.clear();
        single->buffer->NOMBRE = "serie " + std::to_string(expected);
        ASSERT_EQ(single->manager.Insert(), Level::Done);
        EXPECT_EQ(single->buffer->ID, expected);
    }
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(FileManagerTest, ThreeFailedPlaceholdersAskToTryThreeMoreTimes) {
    auto t = table<SerialRecord>(serials());
    ASSERT_EQ(t->manager.Open(), Level::Done);
    // The first record takes this name; the next one collides with it.
    t->buffer->NOMBRE = "Peña";
    ASSERT_EQ(t->manager.Insert(), Level::Done);

    t->buffer.clear();
    t->buffer->NOMBRE = "PEÑA";  // the same name to the key: every placeholder add fails
    // Yes to the first "try again" question, No to the second; each question follows a series of
    // failed tries, so two boxes are shown.
    boxes->answerNext(kButtonYes);
    boxes->answerNext(kButtonNo);
    EXPECT_EQ(t->manager.Insert(), Level::Reported);
    EXPECT_EQ(shownTitles(),
              (std::vector<std::string>{"Error AutoNumeración", "Error AutoNumeración"}));
    // Nothing was added: the table still holds only the first record.
    EXPECT_EQ(t->manager.Driver().records(), 1);

    errors.SetSilent(true);  // nobody to ask: one series, then the failure
    EXPECT_EQ(t->manager.Insert(), Level::Reported);
    // No new box appeared in silent mode.
    EXPECT_EQ(boxes->shown().size(), 2u);
}

TEST_F(FileManagerTest, ADuplicateNamesTheKeyByItsDescription) {
    auto t = table<SerialRecord>(names());
    ASSERT_EQ(t->manager.Open(), Level::Done);
    t->buffer->NOMBRE = "Peña";
    ASSERT_EQ(t->manager.Insert(), Level::Done);
    // Case and trailing spaces differ, but the key sees the same name.
    t->buffer->NOMBRE = "PEÑA  ";
    EXPECT_EQ(t->manager.Insert(), Level::Reported);
    ASSERT_EQ(shownTitles(), std::vector<std::string>{"Error Clave Duplicada"});
    // The message names the key by its description.
    EXPECT_EQ(boxes->shown().back().text,
              "Agregar este registro crea una clave duplicada para la clave: Por Nombre");
    EXPECT_EQ(t->manager.InsertQuiet(), Level::Reported);  // quiet: noted, not shown
    EXPECT_EQ(t->manager.LastError(), 15);
    EXPECT_EQ(boxes->shown().size(), 1u);
}

// The form's new record is numbered on opening; saving it writes over the placeholder.
TEST_F(FileManagerTest, ADuplicateOverANumberedPlaceholderIsNamedAndRewritesNoOtherRecord) {
    struct Case {
        const TableDefinition* table;
        const char* namedKey;
    };
    // For serials, the name key has no description, so its label names it; for labels, its
    // description does.
    const Case cases[] = {{&serials(), "SER:CLAVENOMBRE"}, {&labels(), "Por Nombre"}};
    for (const Case& c : cases) {
        auto t = table<SerialRecord>(*c.table);
        ASSERT_EQ(t->manager.Open(), Level::Done);
        for (const char* name : {"UNO", "DOS"}) {
            t->buffer.clear();
            t->buffer->NOMBRE = name;
            ASSERT_EQ(t->manager.Insert(), Level::Done);
        }
        t->buffer.clear();
        // PrepareRecord takes the next number and writes a placeholder, which AutoIncDone then
        // reports.
        t->manager.PrepareRecord();
        ASSERT_TRUE(t->manager.AutoIncDone());
        const std::size_t shownBefore = boxes->shown().size();
        t->buffer->NOMBRE = "uno";  // the name key ignores case
        EXPECT_EQ(t->manager.Insert(), Level::Reported);
        ASSERT_EQ(boxes->shown().size(), shownBefore + 1) << c.namedKey;
        EXPECT_EQ(boxes->shown().back().text,
                  std::string("Agregar este registro crea una clave duplicada para la clave: ") +
                      c.namedKey);
        // Retrying with a free name writes over the placeholder, so the record keeps number 3 and
        // no other record changes.
        t->buffer->NOMBRE = "TRES";
        EXPECT_EQ(t->manager.Insert(), Level::Done) << c.namedKey;

        std::vector<std::pair<std::int32_t, std::string>> stored;
        // Read back in record order; NextQuiet stops at the end without showing a box.
        t->manager.Driver().setToStart(kRecordOrder);
        while (t->manager.NextQuiet() == Level::Done) {
            stored.emplace_back(t->buffer->ID, t->buffer->NOMBRE.str());
        }
        EXPECT_EQ(stored, (std::vector<std::pair<std::int32_t, std::string>>{
                              {1, "UNO"}, {2, "DOS"}, {3, "TRES"}}))
            << c.namedKey;
        // The successful retry showed nothing more.
        EXPECT_EQ(boxes->shown().size(), shownBefore + 1) << c.namedKey;
        t->manager.Close();
    }
}

TEST_F(FileManagerTest, ADuplicateLeavesAListReadingOnFromWhereItWas) {
    auto t = table<SerialRecord>(names());
    ASSERT_EQ(t->manager.Open(), Level::Done);
    for (const char* name : {"a", "b", "c"}) {
        t->buffer->NOMBRE = name;
        ASSERT_EQ(t->manager.Insert(), Level::Done);
    }
    // Read by the first key, stopping on a.
    t->manager.Driver().setToStart(0);
    ASSERT_EQ(t->manager.Next(), Level::Done);
    ASSERT_EQ(t->buffer->NOMBRE.str(), "a");
    // c is already stored, so this insert is a duplicate.
    t->buffer->NOMBRE = "c";
    EXPECT_EQ(t->manager.Insert(), Level::Reported);
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Error Clave Duplicada"});
    // The read continues with b, so the failed insert did not move the position.
    ASSERT_EQ(t->manager.Next(), Level::Done);
    EXPECT_EQ(t->buffer->NOMBRE.str(), "b");
    t->manager.Close();
}

TEST_F(FileManagerTest, ARecordChangedByAnotherStationIsNotOverwritten) {
    struct Case {
        int mode;
        const char* title;
    };
    // Update's mode chooses which title reports the conflict.
    const Case cases[] = {{1, "Registro no fue Actualizado"}, {2, "Registro no Actualizado"}};
    for (const auto& c : cases) {
        auto mine = table<SerialRecord>(names());
        ASSERT_EQ(mine->manager.Open(), Level::Done);
        mine->buffer->NOMBRE = std::string("original ") + std::to_string(c.mode);
        ASSERT_EQ(mine->manager.Insert(), Level::Done);
        ASSERT_EQ(mine->manager.Fetch(0), Level::Done);
        // The record is fetched and watched before the other station writes it.
        mine->manager.Driver().watch();

        // The other station is another process with its own connection.
        const pid_t otherStation = fork();
        ASSERT_GE(otherStation, 0);
        // The child opens its own manager and connection, sets ID to 77 and writes. Its exit
        // status tells whether both the read and the write succeeded.
        if (otherStation == 0) {
            ErrorManager otherErrors(folder.path());
            ManagedTable<SerialRecord> theirs(names(), folder.path(), otherErrors);
            theirs.manager.Open();
            theirs.buffer->NOMBRE = std::string("original ") + std::to_string(c.mode);
            const bool read = theirs.manager.Fetch(0) == Level::Done;
            theirs.buffer->ID = 77;
            const bool written = theirs.manager.Update() == Level::Done;
            theirs.manager.Close();
            _exit(read && written ? 0 : 1);
        }
        int status = 0;
        waitpid(otherStation, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        mine->buffer->ID = 5;
        // Our edit (ID 5) is refused, and the buffer is reloaded with the other station's version.
        EXPECT_EQ(mine->manager.Update(c.mode), Level::Reported);
        EXPECT_EQ(boxes->shown().back().title, c.title);
        EXPECT_EQ(mine->buffer->ID, 77);  // the other station's version is what shows now
        mine->manager.Close();
    }
}

TEST_F(FileManagerTest, ACalledScopeLeavesTheCallersRecordAndPosition) {
    auto t = table<SerialRecord>(names());
    ASSERT_EQ(t->manager.Open(), Level::Done);
    for (const char* name : {"a", "b", "c", "d"}) {
        t->buffer->NOMBRE = name;
        ASSERT_EQ(t->manager.Insert(), Level::Done);
    }
    t->manager.SetPrimaryKey(1);
    t->manager.Driver().setToStart(0);
    ASSERT_EQ(t->manager.Next(), Level::Done);
    ASSERT_EQ(t->manager.Next(), Level::Done);
    t->buffer->ID = 42;  // an edit in progress

    {
        // Inside the scope, the table is opened, read to its end and closed. When the scope ends,
        // the outer record buffer and position are back.
        UsageScope called;
        ASSERT_EQ(t->manager.Open(), Level::Done);
        ASSERT_EQ(t->manager.EnsureOpen(UseKind::Read), Level::Done);  // a list starting to read
        t->manager.Driver().setToStart(0);
        while (t->manager.Next() == Level::Done) {
        }
        t->manager.Close();
    }
    EXPECT_EQ(t->buffer->NOMBRE.str(), "b");
    EXPECT_EQ(t->buffer->ID, 42);
    ASSERT_EQ(t->manager.Next(), Level::Done);
    EXPECT_EQ(t->buffer->NOMBRE.str(), "c");
}

TEST_F(FileManagerTest, ClosingATableNeverOpenedDoesNothing) {
    auto t = table<AccountRecord>(accounts());
    // Close without Open returns Done, shows nothing and leaves the open count at zero.
    EXPECT_EQ(t->manager.Close(), Level::Done);
    EXPECT_EQ(t->manager.Opened(), 0);
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(FileManagerTest, SnapshotsCoverTheRecordItsMemosAndNullFlags) {
    auto t = table<AccountRecord>(accounts());
    t->manager.Init();
    t->buffer->NOMBRE = "uno";
    t->buffer.ref().setMemo(0, "nota");
    int first = t->manager.MakeSnapshot();
    int second = t->manager.MakeSnapshot();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);  // the record, one memo and the null flags take ids 1 to 3
    t->buffer.ref().setMemo(0, "otra");
    EXPECT_FALSE(t->manager.MatchesSnapshot(first));
    t->manager.RestoreSnapshot(first, true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(t->buffer.ref().memo(0), "nota");
    // The second snapshot was taken with the same values, so the restored buffer matches it.
    EXPECT_TRUE(t->manager.MatchesSnapshot(second));
    t->buffer.ref().setNull(3, true);
    EXPECT_FALSE(t->manager.MatchesSnapshot(second));
    t->manager.RestoreSnapshot(second, false);
    EXPECT_FALSE(t->manager.MatchesSnapshot(second));
}

TEST_F(FileManagerTest, DamagedKeysAreRebuiltAfterTellingTheUser) {
    {
        auto t = table<SerialRecord>(names());
        ASSERT_EQ(t->manager.Open(), Level::Done);
        t->buffer->NOMBRE = "uno";
        ASSERT_EQ(t->manager.Insert(), Level::Done);
        t->manager.Close();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "nombres.tps").c_str(), &db), SQLITE_OK);
    std::string index;
    // Automatic indexes have NULL sql, so only a declared key index is found and dropped.
    sqlite3_exec(
        db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &index, nullptr);
    ASSERT_FALSE(index.empty());
    // The name is quoted so it is taken literally.
    ASSERT_EQ(sqlite3_exec(db, ("DROP INDEX \"" + index + "\"").c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto t = table<SerialRecord>(names());
    // Open finds the key missing, shows Clave Inválida and rebuilds it; a fetch by name then finds
    // the record.
    ASSERT_EQ(t->manager.Open(true), Level::Done);
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Clave Inválida"});
    t->buffer->NOMBRE = "UNO";
    EXPECT_EQ(t->manager.Fetch(0), Level::Done);
    t->manager.Close();
    auto again = table<SerialRecord>(names());
    EXPECT_EQ(again->manager.Open(true), Level::Done);
    EXPECT_EQ(boxes->shown().size(), 1u);  // rebuilt once for good
}

// As root every file is writable, so the refusal is seen by a child that gives up root.
TEST_F(FileManagerTest, AReadOnlyFileOpensReadOnlyAfterSayingSo) {
    {
        auto t = table<SerialRecord>(names());
        ASSERT_EQ(t->manager.Open(), Level::Done);
        t->buffer->NOMBRE = "uno";
        ASSERT_EQ(t->manager.Insert(), Level::Done);
        t->manager.Close();
    }
    // The folder stays writable; only the table file is made read-only.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::permissions(folder.path() / "nombres.tps",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A root child switches to another user id so the permission bits apply, and exits with 10
        // if it cannot.
        if (geteuid() == 0 && setuid(65534) != 0) {
            _exit(10);
        }
        auto t = table<SerialRecord>(names());
        int failures = 0;
        // Each failed check sets its own bit in the exit status; the parent's message names the
        // bits.
        failures |= t->manager.Open(true) == Level::Done ? 0 : 1;
        failures |= shownTitles() == std::vector<std::string>{"Acceso Denegado"} ? 0 : 2;
        // Only the access bits are compared; sharing bits are not checked here.
        failures |= (t->manager.OpenMode() & kOpenAccessBits) == kOpenRead ? 0 : 4;
        t->buffer->NOMBRE = "uno";
        failures |= t->manager.Fetch(0) == Level::Done ? 0 : 8;
        t->buffer->NOMBRE = "dos";
        failures |= t->manager.InsertQuiet() == Level::Reported ? 0 : 16;
        _exit(failures);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bit 1 open, 2 message, 4 mode, 8 read, 16 write";
}

// Another station holds the table in a sharing mode of its own: a process of its own.
TEST_F(FileManagerTest, ATableAnotherStationHoldsOpensReadOnlyOrAsksWithoutEndingTheProgram) {
    struct Case {
        const char* name;
        const char* holding;
        std::uint8_t mode;
        unsigned answer;  // to the question whether to try again; 0: none asked
        Level expected;
        std::vector<std::string> titles;
        std::uint8_t modeAfter;
    };
    // A shared open against a deny-write holder succeeds silently. An open that itself denies
    // writes falls back to read with no denial, after an Acceso Denegado notice. Against deny-all,
    // the user is asked to retry, and No gives Reported with the table unused.
    const Case cases[] = {
        {"denying writes, to a shared open",
         "deny-write",
         kOpenShared,
         0,
         Level::Done,
         {},
         kOpenShared},
        {"denying writes, to an open denying them too",
         "deny-write",
         kOpenReadWrite | kOpenDenyWrite,
         0,
         Level::Done,
         {"Acceso Denegado"},
         kOpenRead | kOpenDenyNone},
        {"denying all, the user gives up",
         "deny-all",
         kOpenShared,
         kButtonNo,
         Level::Reported,
         {"Tabla Bloqueada"},
         kOpenShared},
    };
    {
        auto t = table<SerialRecord>(names());
        ASSERT_EQ(t->manager.Open(), Level::Done);
        t->buffer->NOMBRE = "uno";
        ASSERT_EQ(t->manager.Insert(), Level::Done);
        t->manager.Close();
    }
    for (const Case& c : cases) {
        // The holder keeps the file open in the named sharing mode; code() is 0 once it holds it.
        testing::TableHolder holder(c.holding, folder.path() / "nombres.tps");
        ASSERT_EQ(holder.code(), 0) << c.name;
        const std::size_t shownBefore = boxes->shown().size();
        if (c.answer != 0) {
            boxes->answerNext(c.answer);
        }
        auto t = table<SerialRecord>(names());
        t->manager.Init();
        // Both the manager's recovery wait and the driver's wait are zero, so the lock is met on
        // the first attempt.
        t->manager.SetLockRecover(0);
        t->manager.SetOpenMode(c.mode);
        ASSERT_EQ(t->manager.Driver().send("Recover=0"), kErrorNone);  // no wait at all
        EXPECT_EQ(t->manager.Open(true), c.expected) << c.name;
        std::vector<std::string> titles;
        for (std::size_t i = shownBefore; i < boxes->shown().size(); ++i) {
            titles.push_back(boxes->shown()[i].title);
        }
        EXPECT_EQ(titles, c.titles) << c.name;
        // The mode the manager settled on; it differs from the request only in the second case.
        EXPECT_EQ(t->manager.OpenMode(), c.modeAfter) << c.name;
        if (c.expected == Level::Done) {
            t->buffer->NOMBRE = "uno";
            EXPECT_EQ(t->manager.Fetch(0), Level::Done) << c.name;  // it reads
            t->manager.Close();
        } else {
            EXPECT_EQ(boxes->shown().back().text,
                      "La tabla Nombres está bloqueada por otra estación y no pudo ser abierta. "
                      "¿ Desea intentar nuevamente?");
            EXPECT_FALSE(t->manager.Used()) << c.name;
            EXPECT_EQ(t->manager.Opened(), 0) << c.name;
        }
        // The holder has to let go before the next case opens the file.
        EXPECT_TRUE(holder.letGo()) << c.name;
    }
}

TEST_F(FileManagerTest, ALockedTableOpensOnceItsHolderLetsGo) {
    {
        auto t = table<SerialRecord>(names());
        ASSERT_EQ(t->manager.Open(true), Level::Done);
        t->manager.Close();
    }
    // Within the "Recover=" wait (longer than a driver's own wait), without a word.
    {
        testing::TableHolder holder("deny-all", folder.path() / "nombres.tps");
        ASSERT_EQ(holder.code(), 0);
        std::thread lettingGo([&holder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            holder.letGo();
        });
        auto t = table<SerialRecord>(names());
        t->manager.Init();
        // This recovery wait is expected to outlast the holder's 1500 ms, so Open succeeds without
        // showing anything.
        t->manager.SetLockRecover(20);
        EXPECT_EQ(t->manager.Open(true), Level::Done);
        lettingGo.join();
        EXPECT_TRUE(boxes->shown().empty());
        t->manager.Close();
    }
    // After the user, asked, waited for the other station and answered Yes.
    {
        testing::TableHolder holder("deny-all", folder.path() / "nombres.tps");
        ASSERT_EQ(holder.code(), 0);
        // Boxes that let the holder go when the Tabla Bloqueada question appears, playing a user
        // who waits and then answers Yes.
        auto waiting = std::make_shared<testing::BoxesThatWait>("Tabla Bloqueada",
                                                                [&holder] { holder.letGo(); });
        waiting->answerNext(kButtonYes);
        installMessageBoxes(waiting);
        auto t = table<SerialRecord>(names());
        t->manager.Init();
        t->manager.SetLockRecover(0);
        ASSERT_EQ(t->manager.Driver().send("Recover=0"), kErrorNone);
        EXPECT_EQ(t->manager.Open(true), Level::Done);
        // The fixture's boxes are put back before anything else is shown.
        installMessageBoxes(boxes);
        ASSERT_EQ(waiting->shown().size(), 1u);
        EXPECT_EQ(waiting->shown()[0].title, "Tabla Bloqueada");
        EXPECT_EQ(waiting->shown()[0].buttons, kButtonYes | kButtonNo);
        EXPECT_TRUE(t->manager.Used());
        t->manager.Close();
    }
}

TEST_F(FileManagerTest, ASecondDeclarationOfAFileValidatesByTheFirstOnesRules) {
    // Rejects field 2 whenever field 1 of its own buffer reads empty.
    struct StrictNames : FileManager {
        using FileManager::FileManager;
        Level CheckFieldRule(std::size_t field, bool) override {
            return field == 2 && Buffer().read(1).asText().empty() ? Level::NotDone : Level::Done;
        }
    };
    RecordBuffer<SerialRecord> first;
    StrictNames strict(names(), makeLocalTable(names(), first.ref(), folder.path()), first.ref(),
                       errors);
    auto second = table<SerialRecord>(names());
    // The second manager validates by strict's rules, so CheckRecord fails on field 2 while NOMBRE
    // is empty, and Insert refuses before writing.
    second->manager.SetAliasedFile(&strict);
    second->manager.Open();
    second->buffer->NOMBRE = "";
    std::size_t failed = 0;
    EXPECT_EQ(second->manager.CheckRecord(failed), Level::NotDone);
    EXPECT_EQ(failed, 2u);
    EXPECT_EQ(second->manager.Insert(), Level::Reported);  // refused before writing
    second->buffer->NOMBRE = "con nombre";
    // The check runs on the second record's values: the first buffer's empty name neither fails
    // the insert nor is changed by it.
    first->NOMBRE = "";  // the first declaration's own record, which the check must not disturb
    EXPECT_EQ(second->manager.Insert(), Level::Done);
    EXPECT_EQ(first->NOMBRE.str(), "");
    second->manager.Close();
}

TEST_F(FileManagerTest, AFileThatIsNoTableIsReportedAndLeftAlone) {
    // A plain text file at the table's path.
    folder.write("nombres.tps", "Esto es una carta, no una tabla.\n");
    auto t = table<SerialRecord>(names());
    EXPECT_THROW(t->manager.Open(true), ProgramEnded);  // error 26 ends the program
    ASSERT_EQ(shownTitles(), std::vector<std::string>{"Error de Acceso"});
    EXPECT_NE(boxes->shown()[0].text.find("Archivo (Nombres) no pudo ser abierto."),
              std::string::npos);
    EXPECT_NE(boxes->shown()[0].text.find("(26)"), std::string::npos);  // the driver's code
    // The file is left exactly as it was.
    EXPECT_EQ(folder.read("nombres.tps"), "Esto es una carta, no una tabla.\n");
}

// A disk that fills up is played by a file size limit in a child process.
TEST_F(FileManagerTest, AWriteThatFindsTheDiskFullIsReportedAndTheTableStaysWhole) {
    {
        auto t = table<AccountRecord>(notes());
        ASSERT_EQ(t->manager.Open(), Level::Done);
        t->buffer->NOMBRE = "antes";
        ASSERT_EQ(t->manager.Insert(), Level::Done);
        t->manager.Close();
    }
    const auto size = std::filesystem::file_size(folder.path() / "notas.tps");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ is ignored so that passing the size limit makes the write fail with an error
        // instead of killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // The file may grow 16384 bytes beyond its current size, so some of the 200 inserts with
        // 200-character memos fit before one fails.
        const rlimit limit{static_cast<rlim_t>(size + 16384), static_cast<rlim_t>(size + 16384)};
        setrlimit(RLIMIT_FSIZE, &limit);
        auto t = table<AccountRecord>(notes());
        t->manager.Open();
        int added = 0;
        for (; added < 200; ++added) {
            t->buffer.clear();
            t->buffer->NOMBRE = "lleno";
            t->buffer.ref().setMemo(0, std::string(200, 'x'));
            if (t->manager.Insert() != Level::Done) {
                break;
            }
        }
        const bool told = shownTitles() == std::vector<std::string>{"Error en Agregar"};
        // The exit status carries the count added before the failure, or 255 if the loop never
        // failed or another message showed.
        _exit(added < 200 && told ? added : 255);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const int added = WEXITSTATUS(status);
    ASSERT_NE(added, 255) << "the full disk was not reported as an add error";

    auto t = table<AccountRecord>(notes());
    ASSERT_EQ(t->manager.Open(true), Level::Done);
    // The reopened table holds the first record plus each insert the child reported, so the failed
    // write left no partial record.
    EXPECT_EQ(t->manager.Driver().records(), added + 1);
    t->manager.Driver().setToStart(0);
    int read = 0;
    while (t->manager.Next() == Level::Done) {
        ++read;
    }
    // Reading by the first key reaches the same count, so key and records agree.
    EXPECT_EQ(read, added + 1);
    EXPECT_TRUE(boxes->shown().empty());
}

}  // namespace
}  // namespace zev
