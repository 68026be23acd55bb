// Writing local tables: what each kind of field stores, by add and by put, and where a record
// just written stands for positions.

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

#include "runtime/core/runtime_error.h"
#include "runtime/tables/tests/sample_tables.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

constexpr std::size_t kNombre = 1;  // a component of kByNameDate
constexpr std::size_t kCiudad = 5;  // in no key

// Writes each byte as two uppercase hexadecimal digits, the form SQLite's hex() returns; the cast
// to unsigned char keeps bytes above 0x7F from sign-extending, so "ñ" gives "C3B1".
std::string hexOf(std::string_view bytes) {
    std::string hex;
    for (const char c : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c));
        hex += digits;
    }
    return hex;
}

// Returns `text` concatenated `times` times; zero or a negative count gives the empty string.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// A record's fields as the buffer gets them, and what a column of the stored row then holds
// (its type and its bytes in hexadecimal, or its number).
struct StoredCase {
    // Names the case; the test name adds "ByAdd" or "ByPut" to it.
    const char* name;
    // Gets the typed fields and the buffer's RecordRef, which sets null flags and memos.
    std::function<void(ClientRecord&, RecordRef)> fill;
    // A SQL expression over the columns of `registros`, run with runSql; `expected` is the text it
    // must return.
    const char* expression;
    std::string expected;
};

const StoredCase kStoredCases[] = {
    {"AsciiKeepsLeadingBlanksOnly", [](ClientRecord& r, RecordRef) { r.NOMBRE = "  juan  "; },
     "typeof(NOMBRE) || ':' || hex(NOMBRE)", "text:" + hexOf("  juan")},
    {"BlankTextIsEmptyText", [](ClientRecord&, RecordRef) {},
     "typeof(CIUDAD) || ':' || hex(CIUDAD)", "text:"},
    {"AccentedTextAsUtf8", [](ClientRecord& r, RecordRef) { r.NOMBRE = "Peña Ñuñoa  "; },
     "typeof(NOMBRE) || ':' || hex(NOMBRE)", "text:" + hexOf("Peña Ñuñoa")},
    {"EuroAndAnUndefinedByte", [](ClientRecord& r, RecordRef) { r.CIUDAD = "€ \u0081 x"; },
     "hex(CIUDAD)", hexOf("€ \u0081 x")},
    // Every text field full of characters of three bytes in UTF-8.
    {"FullFieldsOfThreeByteCharacters",
     [](ClientRecord& r, RecordRef) {
         // Each count equals its field's declared length (12, 30, 20), and the stored text must
         // keep every character: 36, 90 and 60 bytes.
         r.RUT = repeated("€", 12);
         r.NOMBRE = repeated("€", 30);
         r.CIUDAD = repeated("‰", 20);
     },
     "hex(RUT) || ':' || hex(NOMBRE) || ':' || hex(CIUDAD)",
     hexOf(repeated("€", 12)) + ":" + hexOf(repeated("€", 30)) + ":" + hexOf(repeated("‰", 20))},
    {"AsciiBetweenConvertedFields",
     [](ClientRecord& r, RecordRef) {
         r.RUT = "ñ-1";
         r.NOMBRE = "plain";
         r.CIUDAD = "Asunción";
     },
     "hex(RUT) || ':' || hex(NOMBRE) || ':' || hex(CIUDAD)",
     hexOf("ñ-1") + ":" + hexOf("plain") + ":" + hexOf("Asunción")},
    {"NullFlagOutsideTheKeysIsNull",
     [](ClientRecord& r, RecordRef ref) {
         r.CIUDAD = "Lima";
         // The null flag wins over the "Lima" already in the buffer.
         ref.setNull(kCiudad, true);
     },
     "typeof(CIUDAD)", "null"},
    {"NullFlagOfAKeyComponentIsItsEmptyValue",
     [](ClientRecord&, RecordRef ref) { ref.setNull(kNombre, true); },
     "typeof(NOMBRE) || ':' || hex(NOMBRE)", "text:"},
    {"Numbers",
     [](ClientRecord& r, RecordRef) {
         // 80'123 is a digit separator for 80123; typeof shows dates and longs stored as integer,
         // reals as real.
         r.FECHA = 80'123;
         r.MONTO = 12.5;
         r.NUMERO = -7;
     },
     "typeof(FECHA) || FECHA || ':' || typeof(MONTO) || MONTO || ':' || typeof(NUMERO) || NUMERO",
     "integer80123:real12.5:integer-7"},
    {"Memo", [](ClientRecord&, RecordRef ref) { ref.setMemo(0, "línea uno\nlínea dos  "); },
     "typeof(NOTAS) || ':' || hex(NOTAS)", "text:" + hexOf("línea uno\nlínea dos  ")},
    {"EmptyMemoIsEmptyText", [](ClientRecord&, RecordRef) {}, "typeof(NOTAS) || ':' || hex(NOTAS)",
     "text:"},
};

enum class Write { Add, Put };

// Every stored case runs once through add and once through put.
class LocalTableStoredValueTest : public ::testing::TestWithParam<std::tuple<StoredCase, Write>> {
protected:
    void SetUp() override {
        ASSERT_EQ(table->create(), 0);
        ASSERT_EQ(table->open(kOpenShared), 0);
    }

    TestFolder folder;
    ClientTable table{folder.path()};
};

TEST_P(LocalTableStoredValueTest, StoresTheFieldsValue) {
    const auto& [c, write] = GetParam();
    // A put needs a current record, so one is added and fetched first; the put then overwrites
    // that row, and in both modes the file holds one row.
    if (write == Write::Put) {
        ASSERT_EQ(table.add({"0-0", "antes", 1, 1.0, 1}), 0);
        table.record->RUT = "0-0";
        ASSERT_EQ(table->fetch(kByRut), 0);
    }
    // Clearing the buffer leaves every field the case does not fill blank, so blank fields and an
    // empty memo are what "BlankTextIsEmptyText" and "EmptyMemoIsEmptyText" check.
    table.record.clear();
    table.record->NUMERO = 1;
    c.fill(*table.record, table.record.ref());
    ASSERT_EQ(write == Write::Add ? table->add() : table->put(), 0);
    // runSql returns the first column of the last row, which here is the only row.
    EXPECT_EQ(runSql(folder.path() / "clientes.tps",
                     std::string("SELECT ") + c.expression + " FROM registros"),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Fields, LocalTableStoredValueTest,
                         ::testing::Combine(::testing::ValuesIn(kStoredCases),
                                            ::testing::Values(Write::Add, Write::Put)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Write::Add ? "ByAdd" : "ByPut");
                         });

class LocalTableWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(table->create(), 0);
        ASSERT_EQ(table->open(kOpenShared), 0);
    }

    TestFolder folder;
    ClientTable table{folder.path()};
};

// One write after another reuses what the driver keeps for binding: each record keeps its own.
TEST_F(LocalTableWriteTest, ConsecutiveWritesStoreEachTheirOwnValues) {
    // Forty adds cycle through five names, adding "é" on every third and alternating the RUT
    // prefix between "Ñ" and "R". A value left behind by the previous write would show up in the
    // record read back.
    const char* names[] = {"Muñoz", "plain", "", "Ñandú García", "x"};
    auto rutOf = [](int i) { return (i % 2 == 0 ? "Ñ" : "R") + std::to_string(100 + i); };
    for (int i = 0; i < 40; ++i) {
        const std::string name = names[i % 5] + std::string(i % 3 == 0 ? "é" : "");
        ASSERT_EQ(table.add({rutOf(i), name, i, i * 0.5, i}), 0);
    }
    // kByNumber orders by NUMERO, which is i, so the i-th next must return record i.
    ASSERT_EQ(table->setToStart(kByNumber), 0);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(table->next(), 0);
        EXPECT_EQ(table.record->RUT.str(), rutOf(i));
        EXPECT_EQ(table.record->NOMBRE.str(), names[i % 5] + std::string(i % 3 == 0 ? "é" : ""));
        EXPECT_EQ(table.record->MONTO, i * 0.5);
    }
}

// A record just added or put is where its positions say, in every order, its key values
// converted as they are stored.
TEST_F(LocalTableWriteTest, AWrittenRecordsPositionsFindIt) {
    // "2-7" is added last, out of RUT order, so it is the current record for the positions taken
    // below.
    ASSERT_EQ(table.add({"1-9", "Álvarez", 10, 1.0, 1}), 0);
    ASSERT_EQ(table.add({"3-5", "Zapata", 30, 3.0, 3}), 0);
    ASSERT_EQ(table.add({"2-7", "Peña", 20, 2.0, 2}), 0);
    auto expectPositionsFind = [this](const std::string& rut) {
        // The unary plus turns each enumerator into int, so the braced list has one element type
        // with kRecordOrder.
        for (const int key : {kRecordOrder, +kByRut, +kByNameDate, +kByDateAmount, +kByNumber}) {
            SCOPED_TRACE(key);
            const TablePosition position = table->position(key);
            ASSERT_FALSE(position.empty());
            // A separate connection proves the position alone locates the record; setToPosition
            // followed by next yields the record at that position.
            ClientTable reader(folder.path());
            ASSERT_EQ(reader->open(kOpenShared), 0);
            ASSERT_EQ(reader->setToPosition(key, position), 0);
            ASSERT_EQ(reader->next(), 0);
            EXPECT_EQ(reader.record->RUT.str(), rut);
        }
    };
    expectPositionsFind("2-7");

    // The put changes a component of kByNameDate, kByDateAmount and kByNumber, so every position
    // must follow the new key values.
    table.record->NOMBRE = "Ñandú";
    table.record->FECHA = 40;
    table.record->NUMERO = 9;
    ASSERT_EQ(table->put(), 0);
    expectPositionsFind("2-7");

    // Saved with the driver's state, the place comes back too.
    const TableState state = table->saveState();
    ASSERT_EQ(table.add({"4-3", "Otro", 50, 5.0, 5}), 0);
    ASSERT_EQ(table->restoreState(state), 0);
    ASSERT_EQ(table->setToPosition(kByRut, table->position(kByRut)), 0);
    // Reading forward from the restored kByRut position starts at "2-7" itself and then finds the
    // record added after the save.
    EXPECT_EQ(table.forward(), (std::vector<std::string>{"2-7", "3-5", "4-3"}));
}

}  // namespace
}  // namespace zev::testing
