// Reading local tables along their keys: sequences, key values, fetches, positions and states.

#include <gtest/gtest.h>

#include "runtime/core/runtime_error.h"
#include "runtime/tables/tests/sample_tables.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

using Ruts = std::vector<std::string>;

// Names differ only by case and accents across records; dates and amounts tie on purpose.
const Client kClients[] = {
    {"1-9", "peña", 20, 10.0, 1},  {"2-7", "PEÑA", 30, 5.0, 2},   {"3-5", "Álvarez", 30, 7.5, 3},
    {"4-3", "zapata", 10, 1.0, 4}, {"5-1", "Muñoz", 20, 10.0, 5}, {"6-K", "muñoz", 20, 10.0, 6},
};

// Each test starts with the six kClients records added in order to a fresh table left open shared.
class LocalTableReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(table->create(), 0);
        ASSERT_EQ(table->open(kOpenShared), 0);
        for (const Client& client : kClients) {
            ASSERT_EQ(table.add(client), 0);
        }
    }

    TestFolder folder;
    // Declared after folder, so folder is constructed first and its path exists when the table is
    // built.
    ClientTable table{folder.path()};
};

// A sequence: the key, where it starts (all from the start when `values` is not given) and the
// records read forward and backward from there.
struct SequenceCase {
    const char* name;
    // The key the sequence follows, e.g. kByRut.
    int key;
    // Fills a cleared record with the key values to start at; when empty the sequence starts at
    // the key's beginning.
    std::function<void(ClientRecord&)> values;
    Ruts forward;
    Ruts backward;
};

// In AllDescending dates 30 come first with amounts descending (3-5 at 7.5 before 2-7 at 5.0),
// then the three records at 20 and 10.0 tie and follow record order 1-9, 5-1, 6-K, then 4-3; a
// record equal to the start value is read first in both directions, as UniqueAtAValue shows.
const SequenceCase kSequences[] = {
    {"RecordOrder",
     kRecordOrder,
     nullptr,
     {"1-9", "2-7", "3-5", "4-3", "5-1", "6-K"},
     {"6-K", "5-1", "4-3", "3-5", "2-7", "1-9"}},
    {"UniqueAscending",
     kByRut,
     nullptr,
     {"1-9", "2-7", "3-5", "4-3", "5-1", "6-K"},
     {"6-K", "5-1", "4-3", "3-5", "2-7", "1-9"}},
    // Windows-1252 order with case folded: M < P < Z < Á; dates descending; ties by rowid.
    {"MixedDirections",
     kByNameDate,
     nullptr,
     {"5-1", "6-K", "2-7", "1-9", "4-3", "3-5"},
     {"3-5", "4-3", "1-9", "2-7", "6-K", "5-1"}},
    {"AllDescending",
     kByDateAmount,
     nullptr,
     {"3-5", "2-7", "1-9", "5-1", "6-K", "4-3"},
     {"4-3", "6-K", "5-1", "1-9", "2-7", "3-5"}},
    {"UniqueAtAValue",
     kByRut,
     [](ClientRecord& r) { r.RUT = "3-5"; },
     {"3-5", "4-3", "5-1", "6-K"},
     {"3-5", "2-7", "1-9"}},
    {"CaseIgnoredAtAValue",
     kByRut,
     [](ClientRecord& r) { r.RUT = "6-k"; },
     {"6-K"},
     {"6-K", "5-1", "4-3", "3-5", "2-7", "1-9"}},
    {"MixedBetweenValues",
     kByNameDate,
     [](ClientRecord& r) {
         // Names fold equal to peña/PEÑA; with dates descending, 25 lies after PEÑA's 30 and
         // before peña's 20, so forward starts at 1-9 and backward at 2-7, and neither equals the
         // value.
         r.NOMBRE = "peña";
         r.FECHA = 25;
     },
     {"1-9", "4-3", "3-5"},
     {"2-7", "6-K", "5-1"}},
    {"MixedAtAValue",
     kByNameDate,
     [](ClientRecord& r) {
         // Case folded, this equals 1-9's name and date exactly, so 1-9 is read first both ways.
         r.NOMBRE = "PEÑA";
         r.FECHA = 20;
     },
     {"1-9", "4-3", "3-5"},
     {"1-9", "2-7", "6-K", "5-1"}},
    {"DescendingAtTiedValues",
     kByDateAmount,
     [](ClientRecord& r) {
         // Three records tie on this value: forward starts at the first of them in record order
         // (1-9) and backward at the last (6-K), so all three are read either way.
         r.FECHA = 20;
         r.MONTO = 10.0;
     },
     {"1-9", "5-1", "6-K", "4-3"},
     {"6-K", "5-1", "1-9", "2-7", "3-5"}},
    {"PastTheEnd",
     kByRut,
     [](ClientRecord& r) { r.RUT = "9-9"; },
     {},
     {"6-K", "5-1", "4-3", "3-5", "2-7", "1-9"}},
};

class LocalTableSequenceTest
    : public LocalTableReadTest,
      public ::testing::WithParamInterface<std::tuple<SequenceCase, bool>> {
protected:
    void startSequence(const SequenceCase& c) {
        if (c.values) {
            // Clearing first keeps fields the case does not set from holding values left by
            // earlier reads.
            table.record.clear();
            c.values(*table.record);
            ASSERT_EQ(table->setToKeyValue(c.key), 0);
        } else {
            ASSERT_EQ(table->setToStart(c.key), 0);
        }
    }
};

TEST_P(LocalTableSequenceTest, ReadsInKeyOrderBothWays) {
    const auto& [c, quickScan] = GetParam();
    ASSERT_EQ(table->send(quickScan ? "QUICKSCAN=on" : "QUICKSCAN=off"), 0);
    // The sequence is started again before reading backward, since reading forward left it at the
    // end.
    startSequence(c);
    EXPECT_EQ(table.forward(), c.forward);
    // Reading stops on kErrorNoRecord, which is left as the last error, not on some other failure.
    EXPECT_EQ(lastRuntimeError().code, kErrorNoRecord);
    startSequence(c);
    EXPECT_EQ(table.backward(), c.backward);
    EXPECT_EQ(lastRuntimeError().code, kErrorNoRecord);
}

// Names look like MixedDirectionsQuickScan with read-ahead on and plain MixedDirections without.
INSTANTIATE_TEST_SUITE_P(Keys, LocalTableSequenceTest,
                         ::testing::Combine(::testing::ValuesIn(kSequences), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "QuickScan" : "");
                         });

TEST_F(LocalTableReadTest, AUniqueKeyIgnoresCase) {
    // The two RUTs differ only in the case of letters outside ASCII, and the unique key still
    // treats them as equal.
    EXPECT_EQ(table.add({"ñandú", "uno", 1, 1, 7}), 0);
    EXPECT_EQ(table.add({"ÑANDÚ", "dos", 1, 1, 8}), kErrorDuplicateKey);
    EXPECT_EQ(lastRuntimeError().code, kErrorDuplicateKey);
}

TEST_F(LocalTableReadTest, FetchFindsTheKeyValueIgnoringCaseAndTrailingBlanks) {
    table.record.clear();
    // The lower-case value matches the stored 6-K even though the field is padded with blanks to
    // its width in the record.
    table.record->RUT = "6-k";
    ASSERT_EQ(table->fetch(kByRut), 0);
    EXPECT_EQ(table.record->NOMBRE.str(), "muñoz");
    EXPECT_EQ(table.record->NUMERO, 6);
    // Text is stored without the blanks that pad the field.
    EXPECT_EQ(runSql(folder.path() / "clientes.tps",
                     "SELECT length(RUT) || '|' || NOMBRE FROM registros WHERE NUMERO = 6"),
              "3|muñoz");
}

TEST_F(LocalTableReadTest, FetchOfAMissingKeyGives33) {
    table.record.clear();
    table.record->RUT = "7-7";
    EXPECT_EQ(table->fetch(kByRut), kErrorNoRecord);
    EXPECT_EQ(lastRuntimeError().code, kErrorNoRecord);
}

TEST_F(LocalTableReadTest, FetchOnADuplicateKeyReadsTheFirstInKeyOrder) {
    table.record.clear();
    table.record->FECHA = 20;
    table.record->MONTO = 10.0;
    // Three records share 20 and 10.0; fetch reads the first in key order, 1-9, and also places
    // the sequence there, so next reads 5-1.
    ASSERT_EQ(table->fetch(kByDateAmount), 0);
    EXPECT_EQ(table.record->RUT.str(), "1-9");
    ASSERT_EQ(table->next(), 0);
    EXPECT_EQ(table.record->RUT.str(), "5-1");
}

TEST_F(LocalTableReadTest, MemosAndNullFlagsRoundTrip) {
    table.record.clear();
    table.record->RUT = "8-8";
    table.record->NUMERO = 8;
    // Memos keep line breaks and trailing blanks exactly.
    table.record.ref().setMemo(0, "línea uno\nlínea dos  ");
    table.record.ref().setNull(5, true);  // CIUDAD
    table.record.ref().setNull(6, true);  // SALDO
    table.record.ref().setNull(3, true);  // MONTO, a key component
    ASSERT_EQ(table->add(), 0);
    // Each character is one IS NULL test: CIUDAD and SALDO are stored as SQL NULL, while the null
    // flag on MONTO, a key component, is not stored.
    EXPECT_EQ(runSql(folder.path() / "clientes.tps",
                     "SELECT (CIUDAD IS NULL) || (SALDO IS NULL) || (MONTO IS NULL) "
                     "FROM registros WHERE NUMERO = 8"),
              "110");

    table.record.clear();
    table.record->RUT = "8-8";
    ASSERT_EQ(table->fetch(kByRut), 0);
    const RecordRef read = table.record.ref();
    EXPECT_EQ(read.memo(0), "línea uno\nlínea dos  ");
    EXPECT_TRUE(read.isNull(5));
    EXPECT_TRUE(read.isNull(6));
    EXPECT_FALSE(read.isNull(3));
    // A null text field reads back as an empty string.
    EXPECT_EQ(table.record->CIUDAD.str(), "");
}

TEST_F(LocalTableReadTest, TheLastRecordOfAKeyIsThePreviousOneFromTheStart) {
    ASSERT_EQ(table->setToStart(kByNumber), 0);
    // previous straight after setToStart gives the key's last record (number 6), and on an emptied
    // table gives kErrorNoRecord.
    ASSERT_EQ(table->previous(), 0);
    EXPECT_EQ(table.record->NUMERO, 6);
    ASSERT_EQ(table->empty(), 0);
    ASSERT_EQ(table->setToStart(kByNumber), 0);
    EXPECT_EQ(table->previous(), kErrorNoRecord);
}

TEST_F(LocalTableReadTest, ASavedPositionReadsItsRecordAgain) {
    ASSERT_EQ(table->setToStart(kByNameDate), 0);
    ASSERT_EQ(table->next(), 0);
    ASSERT_EQ(table->next(), 0);
    // Name-and-date order starts 5-1, 6-K, so the second next stands on 6-K when both positions
    // are taken.
    ASSERT_EQ(table.record->RUT.str(), "6-K");
    const TablePosition position = table->position(kByNameDate);
    const TablePosition inRecordOrder = table->position(kRecordOrder);
    // Reading on moves the sequence away, to show that reget and setToPosition do not depend on
    // where it stands.
    ASSERT_EQ(table.forward().size(), 4u);

    ASSERT_EQ(table->reget(position), 0);
    EXPECT_EQ(table.record->RUT.str(), "6-K");

    ASSERT_EQ(table->setToPosition(kByNameDate, position), 0);
    // Setting to a position starts the sequence at that record, which is read again first.
    EXPECT_EQ(table.forward(), (Ruts{"6-K", "2-7", "1-9", "4-3", "3-5"}));
    // A position taken in another order places the sequence at the same record.
    ASSERT_EQ(table->setToPosition(kByDateAmount, inRecordOrder), 0);
    // Backward in date-and-amount order from 6-K gives 6-K, 5-1, 1-9, 2-7, 3-5.
    EXPECT_EQ(table.backward(), (Ruts{"6-K", "5-1", "1-9", "2-7", "3-5"}));
    // Any string not produced by position is refused with kErrorDriver.
    EXPECT_EQ(table->setToPosition(kByRut, "not a position"), kErrorDriver);
}

TEST_F(LocalTableReadTest, APositionOutlivesItsRecord) {
    ASSERT_EQ(table->setToStart(kByRut), 0);
    ASSERT_EQ(table->next(), 0);
    ASSERT_EQ(table->next(), 0);
    const TablePosition position = table->position(kByRut);
    // The deleted record is 2-7, the second in RUT order; reget of its position finds nothing, yet
    // setToPosition still places the sequence and reading resumes at the next record, 3-5.
    ASSERT_EQ(table->deleteCurrent(), 0);
    EXPECT_EQ(table->reget(position), kErrorNoRecord);
    ASSERT_EQ(table->setToPosition(kByRut, position), 0);
    EXPECT_EQ(table.forward(), (Ruts{"3-5", "4-3", "5-1", "6-K"}));
}

TEST_F(LocalTableReadTest, ARestoredStateGoesOnWhereItWasSaved) {
    ASSERT_EQ(table->setToStart(kByDateAmount), 0);
    ASSERT_EQ(table->next(), 0);
    ASSERT_EQ(table->next(), 0);
    // The current record here is 2-7, the second in date-and-amount order.
    const TableState saved = table->saveState();
    ASSERT_EQ(table->setToStart(kByRut), 0);
    ASSERT_EQ(table->previous(), 0);
    ASSERT_EQ(table->restoreState(saved), 0);
    // Unlike setToPosition, restoring continues after the saved record without reading 2-7 again.
    EXPECT_EQ(table.forward(), (Ruts{"1-9", "5-1", "6-K", "4-3"}));
    // Any string not produced by saveState is refused with kErrorDriver.
    EXPECT_EQ(table->restoreState("nothing"), kErrorDriver);
}

// Read-ahead pages are only used while nobody has written: another connection's insert,
// change and delete show in the records read after them.
TEST_F(LocalTableReadTest, AQuickScanSeesWhatAnotherConnectionWroteMeanwhile) {
    ASSERT_EQ(table->send("QUICKSCAN=on"), 0);
    ASSERT_EQ(table->setToStart(kByRut), 0);
    ASSERT_EQ(table->next(), 0);
    ASSERT_EQ(table.record->RUT.str(), "1-9");

    // A second connection in the same process writes while the scan stands on 1-9: 1-95 sorts
    // between 1-9 and 2-7, 4-3 is deleted ahead, and 5-1 is renamed.
    ClientTable other(folder.path());
    ASSERT_EQ(other->open(kOpenShared), 0);
    ASSERT_EQ(other.add({"1-95", "nuevo", 1, 1, 9}), 0);
    other.record->RUT = "4-3";
    ASSERT_EQ(other->fetch(kByRut), 0);
    ASSERT_EQ(other->deleteCurrent(), 0);
    other.record->RUT = "5-1";
    ASSERT_EQ(other->fetch(kByRut), 0);
    other.record->NOMBRE = "cambiado";
    ASSERT_EQ(other->put(), 0);

    std::vector<std::string> names;
    while (table->next() == 0) {
        names.push_back(table.record->RUT.str() + " " + table.record->NOMBRE.str());
    }
    EXPECT_EQ(names, (Ruts{"1-95 nuevo", "2-7 PEÑA", "3-5 Álvarez", "5-1 cambiado", "6-K muñoz"}));
}

// The same when the writer is another process: the change counter read from the mapped header
// moves with the other process's commits.
TEST(LocalTableQuickScanTest, AQuickScanSeesWhatAnotherProcessWroteMeanwhile) {
    // Not a fixture test, so it builds and fills its own folder and table.
    TestFolder folder;
    {
        ClientTable table(folder.path());
        ASSERT_EQ(table->create(), 0);
        ASSERT_EQ(table->open(kOpenShared), 0);
        for (const Client& client : kClients) {
            ASSERT_EQ(table.add(client), 0);
        }
    }
    // The writer starts before this process opens anything (see sample_tables.h).
    Signal go;
    Signal done;
    // The child waits for go, makes the same writes as the single-process test, raises done and
    // ends with _exit, which skips the exit handlers and static destructors it inherited from the
    // parent.
    const pid_t writer = fork();
    if (writer == 0) {
        go.wait();
        ClientTable other(folder.path());
        int code = other->open(kOpenShared);
        // Once a step fails, the conditional skips every later call and keeps the first failing
        // code for the exit status.
        code = code != 0 ? code : other.add({"1-95", "nuevo", 1, 1, 9});
        other.record->RUT = "4-3";
        code = code != 0 ? code : other->fetch(kByRut);
        code = code != 0 ? code : other->deleteCurrent();
        other.record->RUT = "5-1";
        code = code != 0 ? code : other->fetch(kByRut);
        other.record->NOMBRE = "cambiado";
        code = code != 0 ? code : other->put();
        done.raise();
        _exit(code);
    }
    ClientTable table(folder.path());
    ASSERT_EQ(table->open(kOpenShared), 0);
    ASSERT_EQ(table->send("QUICKSCAN=on"), 0);
    ASSERT_EQ(table->setToStart(kByRut), 0);
    ASSERT_EQ(table->next(), 0);
    ASSERT_EQ(table.record->RUT.str(), "1-9");
    // go is raised only after the scan stands on 1-9, so every write lands while the scan is under
    // way.
    go.raise();
    ASSERT_TRUE(done.wait());
    int status = 0;
    waitpid(writer, &status, 0);
    // Exit status 0 means each of the child's write steps returned 0.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<std::string> names;
    while (table->next() == 0) {
        names.push_back(table.record->RUT.str() + " " + table.record->NOMBRE.str());
    }
    EXPECT_EQ(names, (Ruts{"1-95 nuevo", "2-7 PEÑA", "3-5 Álvarez", "5-1 cambiado", "6-K muñoz"}));
}

TEST_F(LocalTableReadTest, AQuickScanReadsPastItsPagesInOrder) {
    Ruts expected{"1-9", "2-7", "3-5", "4-3", "5-1", "6-K"};
    // R10 to R49 sort after every existing RUT and among themselves in the order added, so
    // expected is already in key order; the 46 records take the scan past its read-ahead pages.
    for (int i = 10; i < 50; ++i) {
        const std::string rut = "R" + std::to_string(i);
        ASSERT_EQ(table.add({rut, "más", i, static_cast<double>(i), i}), 0);
        expected.push_back(rut);
    }
    ASSERT_EQ(table->send("QUICKSCAN=on"), 0);
    ASSERT_EQ(table->setToStart(kByRut), 0);
    EXPECT_EQ(table.forward(), expected);
    ASSERT_EQ(table->setToStart(kByRut), 0);
    EXPECT_EQ(table.backward(), Ruts(expected.rbegin(), expected.rend()));
}

// A filter narrows the sequences in both directions, from the start and from a place, with and
// without read-ahead, while fetches still find any record.
TEST_F(LocalTableReadTest, AFilterNarrowsTheSequencesButNotTheFetches) {
    for (int i = 10; i < 40; ++i) {
        // NOMBRE is o'neil when i is a multiple of 3; with NUMERO at least 20 the filter keeps 21,
        // 24, 27, 30, 33, 36 and 39.
        ASSERT_EQ(table.add({"R" + std::to_string(i), i % 3 == 0 ? "o'neil" : "otro", i, 1.0, i}),
                  0);
    }
    const std::string quoted = "o'neil";  // matches literally, never as SQL
    for (const char* scan : {"QUICKSCAN=off", "QUICKSCAN=on"}) {
        ASSERT_EQ(table->send(scan), 0);
        // The values are bound to the ? placeholders, so the quote in o'neil is compared as text.
        ASSERT_EQ(table->setFilter("\"NOMBRE\" = ? AND \"NUMERO\" >= ?",
                                   {Value::text(quoted), Value::number(20)}),
                  0);
        ASSERT_EQ(table->setToStart(kByRut), 0);
        EXPECT_EQ(table.forward(), (Ruts{"R21", "R24", "R27", "R30", "R33", "R36", "R39"})) << scan;
        table.record->RUT = "R30";
        // R30 passes the filter, so reading backward starts with it.
        ASSERT_EQ(table->setToKeyValue(kByRut), 0);
        EXPECT_EQ(table.backward(), (Ruts{"R30", "R27", "R24", "R21"})) << scan;

        table.record->RUT = "4-3";  // outside the filter, found all the same
        EXPECT_EQ(table->fetch(kByRut), 0);
        ASSERT_EQ(table->setFilter("", {}), 0);
        ASSERT_EQ(table->setToStart(kByRut), 0);
        // With the filter cleared all 36 records (6 plus 30) are read again.
        EXPECT_EQ(table.forward().size(), 36u) << scan;
    }
}

}  // namespace
}  // namespace zev::testing
