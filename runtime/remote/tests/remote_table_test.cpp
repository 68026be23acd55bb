// Remote tables on a live agency server: creation on first open, writes and their codes, reads
// along keys, values stored verbatim, positions and states, watched writes and the plans the
// server picks.

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"
#include "runtime/remote/remote_keyset.h"
#include "runtime/remote/remote_schema.h"
#include "runtime/remote/tests/agency.h"

namespace zev::testing {
namespace {

using Ruts = std::vector<std::string>;

// ClientTable alone creates nothing: to_regclass still finds no table until the first open.
TEST(RemoteTableOpen, AMissingTableIsCreatedOnFirstOpenWithItsColumnsAndKeys) {
    TestSchema schema;
    ClientTable table(schema);
    EXPECT_EQ(psql("SELECT to_regclass('" + schema.qualified("clientes") + "') IS NULL"), "t");

    // On failure the message streams the driver's error text.
    ASSERT_EQ(table->open(kOpenShared), 0) << lastRuntimeError().fileErrorText;
    EXPECT_EQ(table->records(), 0);
    // zev_id and zev_cambios come before the declared fields, and every text column uses the C
    // collation, so the server compares text bytewise rather than by locale.
    EXPECT_EQ(psql("SELECT string_agg(attname || ' ' || format_type(atttypid, atttypmod) || "
                   "coalesce(' ' || (SELECT collname FROM pg_collation WHERE oid = attcollation "
                   "AND attcollation <> 0), ''), ', ' ORDER BY attnum) FROM pg_attribute "
                   "WHERE attrelid = '" +
                   schema.qualified("clientes") + "'::regclass AND attnum > 0"),
              "zev_id bigint, zev_cambios bigint, rut text C, nombre text C, fecha integer, "
              "monto double precision, numero integer, ciudad text C, saldo double precision, "
              "notas text C");
    // Case-insensitive text through the shared fold function; duplicates ordered by identity.
    // Definitions are read only for this schema's indexes (OFFSET 0 keeps the filter first):
    // other tests drop their schemas meanwhile, and a definition of a dropped index is an error.
    EXPECT_EQ(psql("SET search_path = pg_catalog; SELECT string_agg(indexname || ':' || "
                   "regexp_replace(pg_get_indexdef(indexrelid), '.* USING ', ''), E'\\n' "
                   "ORDER BY indexname) FROM (SELECT indexname, (quote_ident(schemaname) || '.' "
                   "|| quote_ident(indexname))::regclass AS indexrelid FROM pg_indexes "
                   "WHERE schemaname = '" +
                   schema.name() + "' OFFSET 0) mine"),
              "clientes_clavefecha:btree (fecha DESC, monto DESC, zev_id)\n"
              "clientes_clavenombre:btree (public.zev_clave_texto(nombre), fecha DESC, zev_id)\n"
              "clientes_clavenumero:btree (numero)\n"
              "clientes_claverut:btree (public.zev_clave_texto(rut))\n"
              "clientes_pkey:btree (zev_id)");
    // The write test below rejects duplicates of rut and of numero, so those two keys and the
    // primary key count as unique; the name and date keys allow duplicates and carry zev_id
    // instead.
    EXPECT_EQ(psql("SELECT count(*) FROM pg_index JOIN pg_class ON pg_class.oid = indexrelid "
                   "JOIN pg_namespace ON pg_namespace.oid = relnamespace WHERE nspname = '" +
                   schema.name() + "' AND indisunique"),
              "3");
    // A second open of an open table is refused rather than reopening.
    EXPECT_EQ(table->open(kOpenShared), kErrorAlreadyOpen);
}

// create is refused while open and empties the table once closed; a missing index makes open fail
// until rebuildKeys restores it, while a dropped column is reported as a declaration mismatch.
TEST(RemoteTableOpen, CreateEmptiesATableAndOpenChecksItsColumnsAndKeys) {
    TestSchema schema;
    ClientTable table(schema);
    ASSERT_EQ(table->open(kOpenShared), 0);
    ASSERT_EQ(table.add({"1-9", "uno", 1, 1, 1}), 0);
    EXPECT_EQ(table->create(), kErrorAlreadyOpen);
    ASSERT_EQ(table->close(), 0);
    ASSERT_EQ(table->create(), 0);
    ASSERT_EQ(table->open(kOpenShared), 0);
    EXPECT_EQ(table->records(), 0);
    ASSERT_EQ(table->close(), 0);

    // psql runs on its own connection, so the driver only finds out about the change at its next
    // open.
    psql("DROP INDEX " + schema.qualified("clientes_clavenombre"));
    EXPECT_EQ(table->open(kOpenShared), kErrorInvalidKeys);
    ASSERT_EQ(table->rebuildKeys(), 0);
    ASSERT_EQ(table->open(kOpenShared), 0);
    ASSERT_EQ(table->close(), 0);

    psql("ALTER TABLE " + schema.qualified("clientes") + " DROP COLUMN ciudad");
    EXPECT_EQ(table->open(kOpenShared), kErrorBadDeclaration);
}

TEST(RemoteTableOpen, AReadOnlyOpenRefusesWrites) {
    TestSchema schema;
    ClientTable table(schema);
    // A read-only open that denies nothing still refuses writes.
    ASSERT_EQ(table->open(kOpenRead | kOpenDenyNone), 0);
    EXPECT_EQ(table.add({"1-9", "uno", 1, 1, 1}), kErrorAccessDenied);
}

// Each test gets a fresh schema and an open table; schema is declared before table because table
// is built from it and members are initialized in declaration order.
class RemoteTableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(table->open(kOpenShared), 0); }

    TestSchema schema;
    ClientTable table{schema};
};

// What each write gives, in order, on one table.
struct WriteStep {
    // Labels the step in failure messages.
    const char* what;
    std::function<int(ClientTable&)> step;
    int code;
};

// Steps run in order on one table and depend on the current record each leaves behind; the
// runtime's last error must equal each step's result, 0 included, so a success clears the previous
// error.
TEST_F(RemoteTableTest, WritesGiveTheCodesOfTheLocalTables) {
    const WriteStep steps[] = {
        {"put without a current record", [](ClientTable& t) { return t->put(); }, kErrorNoRecord},
        {"add",
         [](ClientTable& t) {
             // This record stays to the end: the later steps only touch the ñandú record.
             return t.add({"1-9", "peña", 20, 10.0, 1});
         },
         0},
        {"add a duplicate",
         [](ClientTable& t) {
             // Same rut as the record just added.
             return t.add({"1-9", "otra", 1, 1, 2});
         },
         kErrorDuplicateKey},
        {"add a duplicate of the second unique key",
         [](ClientTable& t) {
             // The rut is new but numero 1 repeats, so the second unique key rejects it.
             return t.add({"2-7", "z", 1, 1, 1});
         },
         kErrorDuplicateKey},
        {"add a duplicate ignoring case and blanks",
         [](ClientTable& t) {
             // The first add returns 0, so the sum is the second add's code; "ÑANDÚ " matches
             // "ñandú" once case and trailing blanks are ignored.
             return t.add({"ñandú", "x", 1, 1, 3}) + t.add({"ÑANDÚ ", "y", 1, 1, 4});
         },
         kErrorDuplicateKey},
        {"fetch a missing key",
         [](ClientTable& t) {
             // Clearing first keeps fields from the previous step out of the lookup.
             t.record.clear();
             t.record->RUT = "7-7";
             return t->fetch(kByRut);
         },
         kErrorNoRecord},
        {"fetch ignoring case",
         [](ClientTable& t) {
             // Finds the lowercase ñandú record and makes it current for the put steps.
             t.record.clear();
             t.record->RUT = "ÑANDÚ";
             return t->fetch(kByRut);
         },
         0},
        {"put",
         [](ClientTable& t) {
             // Changes the current record, the ñandú one fetched above.
             t.record->NOMBRE = "cambiado";
             t.record->SALDO = 12.5;
             return t->put();
         },
         0},
        {"put a duplicate",
         [](ClientTable& t) {
             // Moving the current record onto the rut of the first record collides with it.
             t.record->RUT = "1-9";
             return t->put();
         },
         kErrorDuplicateKey},
        {"delete the current record", [](ClientTable& t) { return t->deleteCurrent(); }, 0},
        {"delete it again", [](ClientTable& t) { return t->deleteCurrent(); }, kErrorNoRecord},
    };
    for (const WriteStep& s : steps) {
        EXPECT_EQ(s.step(table), s.code) << s.what;
        EXPECT_EQ(lastRuntimeError().code, s.code) << s.what;
    }
    // Only the first add survives: the duplicates were refused and the ñandú record deleted, so
    // its changed name never shows.
    EXPECT_EQ(table->records(), 1);
    EXPECT_EQ(
        psql("SELECT rut || '|' || nombre || '|' || numero FROM " + schema.qualified("clientes")),
        "1-9|peña|1");
}

// Keys ignore case and trailing blanks on the server too, whoever writes the record.
TEST_F(RemoteTableTest, AnotherProgramsTrailingBlanksStillMakeADuplicate) {
    // Written by plain SQL on another connection; an empty result means the insert succeeded.
    ASSERT_EQ(psql("INSERT INTO " + schema.qualified("clientes") +
                   " (rut, nombre, numero) VALUES ('6-K   ', 'de otro programa', 60)"),
              "");
    // The fold applies in the server's index, so rows padded by other programs still collide.
    EXPECT_EQ(table.add({"6-k", "nuestro", 1, 1, 1}), kErrorDuplicateKey);
    table.record.clear();
    table.record->RUT = "6-K";
    // The unpadded key finds the padded row.
    ASSERT_EQ(table->fetch(kByRut), 0);
    EXPECT_EQ(table.record->NOMBRE.str(), "de otro programa");
    // The server itself rejects a second plain insert, with no driver involved.
    EXPECT_NE(
        psql("INSERT INTO " + schema.qualified("clientes") + " (rut, numero) VALUES ('6-k', 61)")
            .find("duplicate key"),
        std::string::npos);
}

// After one add and one put, zev_cambios reads 1, so only the put counts as a change.
TEST_F(RemoteTableTest, APutIsReadBackAndCountsAChange) {
    ASSERT_EQ(table.add({"1-9", "peña", 20, 10.0, 1}), 0);
    table.record.clear();
    table.record->RUT = "1-9";
    ASSERT_EQ(table->fetch(kByRut), 0);
    table.record->NOMBRE = "Peña Hnos.";
    table.record->MONTO = 0.1;
    ASSERT_EQ(table->put(), 0);

    table.record.clear();
    table.record->RUT = "1-9";
    ASSERT_EQ(table->fetch(kByRut), 0);
    EXPECT_EQ(table.record->NOMBRE.str(), "Peña Hnos.");
    // An exact comparison: 0.1 must come back from the double precision column with the same bits.
    EXPECT_EQ(static_cast<double>(table.record->MONTO), 0.1);
    EXPECT_EQ(table.record->FECHA, 20);
    EXPECT_EQ(psql("SELECT zev_cambios FROM " + schema.qualified("clientes")), "1");
}

// Values a naive driver would mangle or run: quotes, backslashes, percent signs, SQL, $n.
TEST_F(RemoteTableTest, ValuesAreStoredAndReadBackVerbatim) {
    const std::string values[] = {
        "O'Brien",
        "\"comillas\"",
        "C:\\ZEV\\Adjuntos\\",
        "100% _x_",
        "'; DROP TABLE clientes; --",
        "$1 $$ $2",
        "ñ€Šœ ÿ ¿á?",
        "  con blancos delante",
    };
    int number = 0;
    for (const std::string& value : values) {
        table.record.clear();
        // RUT and NUMERO both take the running number, since both keys are unique.
        table.record->RUT = std::to_string(++number);
        table.record->NOMBRE = value;
        table.record->NUMERO = number;
        // The memo keeps its newline and trailing blanks, which must come back untouched.
        table.record.ref().setMemo(0, value + "\nsegunda línea  ");
        ASSERT_EQ(table->add(), 0) << value;
    }
    number = 0;
    for (const std::string& value : values) {
        table.record.clear();
        table.record->RUT = std::to_string(++number);
        ASSERT_EQ(table->fetch(kByRut), 0) << value;
        EXPECT_EQ(table.record->NOMBRE.str(), value);
        EXPECT_EQ(table.record.ref().memo(0), value + "\nsegunda línea  ");
        // Another reader sees the same text, without the blanks that pad the field.
        EXPECT_EQ(psql("SELECT nombre || '|' || length(nombre) FROM " +
                       schema.qualified("clientes") + " WHERE numero = " + std::to_string(number)),
                  value + "|" + std::to_string(text::charCount(value)));
    }
    EXPECT_EQ(table->records(), static_cast<long long>(std::size(values)));
}

// Nulls on the two plain columns become SQL NULL; the null flag on MONTO, a key component, is not
// kept, and the value is stored and read back as not null.
TEST_F(RemoteTableTest, MemosAndNullFlagsRoundTrip) {
    table.record.clear();
    table.record->RUT = "8-8";
    table.record->NUMERO = 8;
    table.record.ref().setNull(5, true);  // CIUDAD
    table.record.ref().setNull(6, true);  // SALDO
    table.record.ref().setNull(3, true);  // MONTO, a key component
    ASSERT_EQ(table->add(), 0);
    EXPECT_EQ(
        psql("SELECT (ciudad IS NULL)::text || (saldo IS NULL)::text || (monto IS NULL)::text "
             "FROM " +
             schema.qualified("clientes")),
        "truetruefalse");
    table.record.clear();
    table.record->RUT = "8-8";
    ASSERT_EQ(table->fetch(kByRut), 0);
    EXPECT_TRUE(table.record.ref().isNull(5));
    EXPECT_TRUE(table.record.ref().isNull(6));
    EXPECT_FALSE(table.record.ref().isNull(3));
}

// The records of the local driver's read tests: names differ only by case and accents, dates
// and amounts tie on purpose.
const Client kClients[] = {
    {"1-9", "peña", 20, 10.0, 1},  {"2-7", "PEÑA", 30, 5.0, 2},   {"3-5", "Álvarez", 30, 7.5, 3},
    {"4-3", "zapata", 10, 1.0, 4}, {"5-1", "Muñoz", 20, 10.0, 5}, {"6-K", "muñoz", 20, 10.0, 6},
};

// Each read test starts with the six clients added in this order.
class RemoteTableReadTest : public RemoteTableTest {
protected:
    void SetUp() override {
        RemoteTableTest::SetUp();
        for (const Client& client : kClients) {
            ASSERT_EQ(table.add(client), 0);
        }
    }
};

// With no values the sequence starts at the start of the key; otherwise the lambda fills the key
// fields and the sequence starts at those values. Both lists hold the RUTs read until no record is
// left.
struct SequenceCase {
    const char* name;
    int key;
    std::function<void(ClientRecord&)> values;
    Ruts forward;
    Ruts backward;
};

// The same sequences the local tables give for the same records.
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
    // Windows-1252 order with case folded: M < P < Z < Á; dates descending; ties by identity.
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
         // PEÑA (2-7, fecha 30) sorts before this point and peña (1-9, fecha 20) after it, since
         // the names fold alike and dates descend; forward then goes on to zapata and Álvarez,
         // backward to the two muñoz.
         r.NOMBRE = "peña";
         r.FECHA = 25;
     },
     {"1-9", "4-3", "3-5"},
     {"2-7", "6-K", "5-1"}},
    {"MixedAtAValue",
     kByNameDate,
     [](ClientRecord& r) {
         // Ties exactly with 1-9, so both directions include 1-9, since a start at values is
         // inclusive.
         r.NOMBRE = "PEÑA";
         r.FECHA = 20;
     },
     {"1-9", "4-3", "3-5"},
     {"1-9", "2-7", "6-K", "5-1"}},
    {"DescendingAtTiedValues",
     kByDateAmount,
     [](ClientRecord& r) {
         // Three records tie at (20, 10.0); as the identity is left out, all of them are read both
         // ways, in zev_id order forward and in reverse backward.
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

void PrintTo(const SequenceCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case runs with QUICKSCAN on and off, and both modes must give the same orders.
class RemoteTableSequenceTest
    : public RemoteTableReadTest,
      public ::testing::WithParamInterface<std::tuple<SequenceCase, bool>> {
protected:
    // Called again before the backward read, because the forward read leaves the sequence past its
    // end. A failed ASSERT here returns only from this helper.
    void startSequence(const SequenceCase& c) {
        if (c.values) {
            table.record.clear();
            c.values(*table.record);
            ASSERT_EQ(table->setToKeyValue(c.key), 0);
        } else {
            ASSERT_EQ(table->setToStart(c.key), 0);
        }
    }
};

TEST_P(RemoteTableSequenceTest, ReadsInKeyOrderBothWays) {
    const auto& [c, quickScan] = GetParam();
    // The mode is set through send before the sequence starts.
    ASSERT_EQ(table->send(quickScan ? "QUICKSCAN=on" : "QUICKSCAN=off"), 0);
    startSequence(c);
    EXPECT_EQ(table.forward(), c.forward);
    // Reading stops at the first failure, which must be "no record", not another error.
    EXPECT_EQ(lastRuntimeError().code, kErrorNoRecord);
    startSequence(c);
    EXPECT_EQ(table.backward(), c.backward);
    EXPECT_EQ(lastRuntimeError().code, kErrorNoRecord);
}

INSTANTIATE_TEST_SUITE_P(Keys, RemoteTableSequenceTest,
                         ::testing::Combine(::testing::ValuesIn(kSequences), ::testing::Bool()),
                         [](const auto& info) {
                             // Appends QuickScan to the case name for the run with the mode on.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "QuickScan" : "");
                         });

// After the six reads the current record is 6-K; the failed next leaves it there, so previous
// gives 5-1.
TEST_F(RemoteTableReadTest, ReadingPastTheEndLeavesTheSequenceWhereItWas) {
    ASSERT_EQ(table->setToStart(kByRut), 0);
    EXPECT_EQ(table.forward().size(), 6u);
    EXPECT_EQ(table->next(), kErrorNoRecord);
    ASSERT_EQ(table->previous(), 0);
    EXPECT_EQ(table.record->RUT.str(), "5-1");
}

// Three records match (20, 10.0); fetch gives the first in key order, and next goes on to the
// second tie.
TEST_F(RemoteTableReadTest, FetchOnADuplicateKeyReadsTheFirstInKeyOrder) {
    table.record.clear();
    table.record->FECHA = 20;
    table.record->MONTO = 10.0;
    ASSERT_EQ(table->fetch(kByDateAmount), 0);
    EXPECT_EQ(table.record->RUT.str(), "1-9");
    ASSERT_EQ(table->next(), 0);
    EXPECT_EQ(table.record->RUT.str(), "5-1");
}

// In name and date order the second record is 6-K; both positions are taken while it is current.
TEST_F(RemoteTableReadTest, ASavedPositionReadsItsRecordAgain) {
    ASSERT_EQ(table->setToStart(kByNameDate), 0);
    ASSERT_EQ(table->next(), 0);
    ASSERT_EQ(table->next(), 0);
    ASSERT_EQ(table.record->RUT.str(), "6-K");
    const TablePosition position = table->position(kByNameDate);
    const TablePosition inRecordOrder = table->position(kRecordOrder);
    ASSERT_EQ(table.forward().size(), 4u);

    // reget reads the positioned record without starting a sequence, and setToPosition then
    // includes it as the first record read.
    ASSERT_EQ(table->reget(position), 0);
    EXPECT_EQ(table.record->RUT.str(), "6-K");
    ASSERT_EQ(table->setToPosition(kByNameDate, position), 0);
    EXPECT_EQ(table.forward(), (Ruts{"6-K", "2-7", "1-9", "4-3", "3-5"}));
    // A position taken in another order places the sequence at the same record.
    ASSERT_EQ(table->setToPosition(kByDateAmount, inRecordOrder), 0);
    EXPECT_EQ(table.backward(), (Ruts{"6-K", "5-1", "1-9", "2-7", "3-5"}));
    // Text that is not a position is reported as a driver error.
    EXPECT_EQ(table->setToPosition(kByRut, "not a position"), kErrorDriver);
}

// The position is taken at 2-7, the second rut; once that record is deleted, reget finds nothing,
// but setToPosition still places the sequence at the following record in key order.
TEST_F(RemoteTableReadTest, APositionOutlivesItsRecord) {
    ASSERT_EQ(table->setToStart(kByRut), 0);
    ASSERT_EQ(table->next(), 0);
    ASSERT_EQ(table->next(), 0);
    const TablePosition position = table->position(kByRut);
    ASSERT_EQ(table->deleteCurrent(), 0);
    EXPECT_EQ(table->reget(position), kErrorNoRecord);
    ASSERT_EQ(table->setToPosition(kByRut, position), 0);
    EXPECT_EQ(table.forward(), (Ruts{"3-5", "4-3", "5-1", "6-K"}));
}

// In date and amount order the second record read is 2-7. A restored state goes on after 2-7
// instead of rereading it, unlike setToPosition.
TEST_F(RemoteTableReadTest, ARestoredStateGoesOnWhereItWasSaved) {
    ASSERT_EQ(table->setToStart(kByDateAmount), 0);
    ASSERT_EQ(table->next(), 0);
    ASSERT_EQ(table->next(), 0);
    const TableState saved = table->saveState();
    ASSERT_EQ(table->setToStart(kByRut), 0);
    ASSERT_EQ(table->previous(), 0);
    ASSERT_EQ(table->restoreState(saved), 0);
    EXPECT_EQ(table.forward(), (Ruts{"1-9", "5-1", "6-K", "4-3"}));
    EXPECT_EQ(table->restoreState("nothing"), kErrorDriver);
}

// watch remembers the current record as fetched; a put or delete after another table has changed
// or deleted the record is refused, and fetching and watching again clears it.
TEST_F(RemoteTableReadTest, AWatchedRecordChangedByAnotherTableGives89) {
    ClientTable other(schema);
    ASSERT_EQ(other->open(kOpenShared), 0);
    table.record.clear();
    table.record->RUT = "1-9";
    ASSERT_EQ(table->fetch(kByRut), 0);
    table->watch();

    other.record.clear();
    other.record->RUT = "1-9";
    ASSERT_EQ(other->fetch(kByRut), 0);
    other.record->NOMBRE = "otro";
    ASSERT_EQ(other->put(), 0);

    table.record->NOMBRE = "mío";
    EXPECT_EQ(table->put(), kErrorRecordChanged);
    // Read again, the record can be written.
    ASSERT_EQ(table->fetch(kByRut), 0);
    table->watch();
    table.record->NOMBRE = "mío";
    EXPECT_EQ(table->put(), 0);
    // A watched record deleted meanwhile.
    ASSERT_EQ(other->fetch(kByRut), 0);
    ASSERT_EQ(table->fetch(kByRut), 0);
    table->watch();
    ASSERT_EQ(other->deleteCurrent(), 0);
    EXPECT_EQ(table->deleteCurrent(), kErrorRecordChanged);
}

// After empty, even a key other than the ones used to add finds no record.
TEST_F(RemoteTableReadTest, EmptyLeavesNoRecord) {
    ASSERT_EQ(table->empty(), 0);
    EXPECT_EQ(table->records(), 0);
    ASSERT_EQ(table->setToStart(kByNumber), 0);
    EXPECT_EQ(table->previous(), kErrorNoRecord);
}

// Forty more ruts, R10 to R49, sort after every digit-led rut, and in their numeric order, so they
// are appended to the expected list in order.
TEST_F(RemoteTableReadTest, AQuickScanReadsPastItsPagesInOrderAndSeesItsOwnWrites) {
    Ruts expected{"1-9", "2-7", "3-5", "4-3", "5-1", "6-K"};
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

    ClientTable other(schema);
    ASSERT_EQ(other->open(kOpenShared), 0);
    ASSERT_EQ(table->setToStart(kByRut), 0);
    ASSERT_EQ(table->next(), 0);
    // 1-95 sorts between 1-9 and 2-7, so the next read after 1-9 must find it although it was
    // added after the scan began.
    ASSERT_EQ(other.add({"1-95", "nuevo", 1, 1, 99}), 0);
    ASSERT_EQ(table->next(), 0);
    EXPECT_EQ(table.record->RUT.str(), "1-95");
}

// Every character of the code page as a name: the server orders them as text::compareNoCase.
TEST_F(RemoteTableTest, KeyTextOrdersAsTheLocalTablesIgnoringCase) {
    // One name per byte from 0x21 to 0xFF, each led by n.
    std::vector<std::string> names;
    for (int byte = 0x21; byte < 0x100; ++byte) {
        names.push_back(std::string("n") + static_cast<char>(byte));
    }
    int number = 0;
    for (const std::string& name : names) {
        ++number;
        // Every name has fecha 0, so ties in the name key fall to its identity; RUT and NUMERO
        // take the running number to stay unique.
        ASSERT_EQ(table.add({std::to_string(number), text::toUtf8(name), 0, 0, number}), 0);
    }
    // stable_sort keeps names that compare equal in the order they were added, the order this test
    // expects the identity tie-breaker to give.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return text::compareNoCase(a, b) < 0;
    });
    std::vector<std::string> expected;
    for (const std::string& name : names) {
        expected.push_back(text::toUtf8(name));
    }
    ASSERT_EQ(table->setToStart(kByNameDate), 0);
    std::vector<std::string> read;
    // next after setToStart reads the first record; the loop ends at the first nonzero code.
    while (table->next() == 0) {
        read.push_back(table.record->NOMBRE.str());
    }
    EXPECT_EQ(read, expected);
}

// Builds one query with a row per byte from 1 to 255, each folding that character on the server,
// and compares the hex of the UTF-8 bytes with the driver's fold in the same order.
TEST_F(RemoteTableTest, TheServerFoldsAsTheDriverDoes) {
    std::string sql;
    std::string expected;
    for (int byte = 1; byte < 0x100; ++byte) {
        const std::string character = text::toUtf8(std::string(1, static_cast<char>(byte)));
        sql += sql.empty() ? "SELECT string_agg(h, ',' ORDER BY n) FROM (" : " UNION ALL ";
        sql += "SELECT " + std::to_string(byte) +
               " AS n, encode(convert_to(public.zev_clave_texto('" +
               (character == "'" ? "''" : character) + "'), 'UTF8'), 'hex') AS h";
        std::string hex;
        for (const char folded : remote::foldedKeyText(character)) {
            const auto c = static_cast<unsigned char>(folded);
            // Lowercase digits, as PostgreSQL's hex encoding produces them.
            static constexpr char kDigits[] = "0123456789abcdef";
            hex += kDigits[c >> 4];
            hex += kDigits[c & 15];
        }
        expected += (expected.empty() ? "" : ",") + hex;
    }
    EXPECT_EQ(psql(sql + ") AS folded"), expected);
}

// The server reads along every key through its index, whatever the anchor and direction, even
// with a plan made once for any values (as a prepared statement gets after a few runs).
TEST_F(RemoteTableReadTest, EveryKeysetQueryIsServedByTheKeysIndex) {
    // values lists, for key 0 to 3 in order, the parameters each key's clause takes, the identity
    // included where the key needs it.
    const remote::RemoteSchema remoteSchema(clients(), schema.name());
    // Values of the components (and the identity, for keys that are not unique), by key.
    const std::string values[] = {"'3-5'", "'peña', 20, 5", "20, 10.0, 5", "7"};
    for (int key = 0; key < 4; ++key) {
        const auto order = remoteSchema.orderOf(key);
        const std::string identity = remoteSchema.identityOf(key);
        for (const auto direction :
             {remote::ScanDirection::Forward, remote::ScanDirection::Backward}) {
            const std::string sql =
                remoteSchema.selectFrom() + remote::keysetClause(order, identity,
                                                                 remote::foldParameter, direction,
                                                                 remote::Anchor::AfterRecord, 16);
            const std::string& parameters = values[key];
            // force_generic_plan plans the statement once for any parameters, and with sequential
            // scans and sorts turned off the plan must still read the key's own index in order,
            // with no Sort step.
            const std::string plan = psql(
                "SET plan_cache_mode = force_generic_plan; SET enable_seqscan = off; "
                "SET enable_sort = off; PREPARE q AS " +
                sql + "; EXPLAIN EXECUTE q(" + parameters + ")");
            EXPECT_NE(plan.find("Index Scan"), std::string::npos) << sql << "\n" << plan;
            EXPECT_NE(plan.find(remoteSchema.indexName(static_cast<std::size_t>(key))),
                      std::string::npos)
                << plan;
            EXPECT_EQ(plan.find("Sort"), std::string::npos) << sql << "\n" << plan;
        }
    }
}

}  // namespace
}  // namespace zev::testing
