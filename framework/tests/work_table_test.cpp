// Refilling a work table: its rows give way to new ones at once, a failure keeps the old rows,
// and other connections see either the old rows or every new one.

#include <gtest/gtest.h>

#include <thread>

#include "framework/file_manager.h"
#include "framework/tests/table_fixture.h"
#include "framework/tests/table_holder.h"
#include "framework/work_table_rows.h"
#include "runtime/core/runtime_error.h"

namespace zev {
namespace {

using testing::ManagedTable;

// ID is a two-byte unsigned field, so put casts the code before storing it.
#define ZEV_CHECK_FIELDS(F) \
    F(ID, UShort, 2)        \
    F(CAMPO, Text, 20)      \
    F(DESCRIPCION, Text, 40)
ZEV_DECLARE_RECORD(CheckRecord, "AER", ZEV_CHECK_FIELDS, ZEV_NO_MEMOS)

const TableDefinition& checks() {
    // The only key is unique on AER:ID, so adding a code twice fails with Error Clave Duplicada.
    static const TableDefinition table("Errores", "errores.tps", CheckRecord::layout(),
                                       {{"AER:CLAVEID", {"AER:ID"}, true, false, "Por Codigo"}});
    return table;
}

struct Check {
    int id;
    std::string campo;
    std::string descripcion;
    bool operator==(const Check&) const = default;
};

// The rows SetUp writes; every failed refill has to leave exactly these.
const std::vector<Check> kOldRows = {{1, "VIEJO", "fila vieja uno"},
                                     {2, "VIEJO", "fila vieja dos"}};

void put(ManagedTable<CheckRecord>& table, const Check& check) {
    // Clearing first keeps fields from the previous row out of this one.
    table.buffer.clear();
    table.buffer->ID = static_cast<std::uint16_t>(check.id);
    table.buffer->CAMPO = check.campo;
    table.buffer->DESCRIPCION = check.descripcion;
}

class WorkTableTest : public testing::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // Reported stops the fill at the first row that cannot be added.
        ASSERT_EQ(work.manager.RefillWorkTable([this](WorkTableRows& rows) {
            for (const Check& check : kOldRows) {
                put(work, check);
                if (rows.Add() != Level::Done) {
                    return Level::Reported;
                }
            }
            return Level::Done;
        }),
                  Level::Done);
    }

    // The rows in code order as another thread reads them, through a connection of its own.
    std::vector<Check> rowsSeenElsewhere() {
        std::vector<Check> seen;
        // A separate thread with its own ManagedTable reads through another connection, so it sees
        // only what the refill has made visible.
        std::thread reader([&] {
            ManagedTable<CheckRecord> other(checks(), folder.path(), errors);
            ASSERT_EQ(other.manager.Open(true), Level::Done);
            ASSERT_EQ(other.manager.Driver().setToStart(0), kErrorNone);
            while (other.manager.NextQuiet() == Level::Done) {
                seen.push_back(
                    {other.buffer->ID, other.buffer->CAMPO.str(), other.buffer->DESCRIPCION.str()});
            }
            // Checks that reading stopped at the end of the table and not on an error; the last
            // runtime error is printed if it did not.
            EXPECT_TRUE(other.manager.AtEnd()) << lastRuntimeError().text;
            other.manager.Close();
        });
        reader.join();
        return seen;
    }

    // What another thread's connection gets when it adds a row without waiting.
    int addElsewhere() {
        // Stays -1 if an ASSERT ends the thread before add runs.
        int code = -1;
        std::thread writer([&] {
            ManagedTable<CheckRecord> other(checks(), folder.path(), errors);
            ASSERT_EQ(other.manager.Open(true), Level::Done);
            ASSERT_EQ(other.manager.Driver().send("Recover=0"), kErrorNone);
            put(other, {99, "OTRO", "de otra estación"});
            code = other.manager.Driver().add();
            other.manager.Close();
        });
        writer.join();
        return code;
    }

    ManagedTable<CheckRecord> work{checks(), folder.path(), errors};
};

TEST_F(WorkTableTest, ARefillReplacesEveryRowAndKeepsTheFirstOfEachCode) {
    const std::vector<Check> found = {
        {13, "EMAIL", "Falta e-mail"}, {2, "RUT", "Falta RUT"}, {2, "RUT", "Falta RUT otra vez"}};
    EXPECT_EQ(work.manager.RefillWorkTable([&](WorkTableRows& rows) {
        for (const Check& check : found) {
            put(work, check);
            // The second row with code 2 is skipped, so its first description survives; rows come
            // back in code order, 2 before 13.
            if (rows.AddUnlessPresent() != Level::Done) {
                return Level::Reported;
            }
        }
        return Level::Done;
    }),
              Level::Done);
    EXPECT_EQ(rowsSeenElsewhere(),
              (std::vector<Check>{{2, "RUT", "Falta RUT"}, {13, "EMAIL", "Falta e-mail"}}));
    EXPECT_EQ(work.manager.Opened(), 0);  // the refill closes what it opened

    // A run with nothing to list leaves the table empty.
    EXPECT_EQ(work.manager.RefillWorkTable([](WorkTableRows&) { return Level::Done; }),
              Level::Done);
    EXPECT_TRUE(rowsSeenElsewhere().empty());
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(WorkTableTest, AFailedRefillLeavesTheOldRowsAndSaysWhy) {
    struct Case {
        const char* name;
        bool readElsewhere;  // another station reads the table until the refill has ended
        bool repeatACode;    // the fill adds a code twice, and goes on as if nothing happened
        Level fillAnswer;
        Level expected;
        std::vector<std::string> titles;
        const char* told;
    };
    const Case cases[] = {
        {"a code added twice",
         false,
         true,
         Level::Done,
         Level::Reported,
         {"Error Clave Duplicada"},
         "para la clave: Por Codigo"},
        {"the fill's own failure", false, false, Level::Cancelled, Level::Cancelled, {}, ""},
        {"a commit refused while another station reads",
         true,
         false,
         Level::Done,
         Level::Reported,
         {"Error en Agregar"},
         "Tabla bloqueada por otra estación (32)"},
    };
    // Init and SetLockRecover(0) run once, before every case.
    work.manager.Init();
    work.manager.SetLockRecover(0);
    for (const Case& c : cases) {
        const std::size_t shownBefore = boxes->shown().size();
        std::optional<testing::TableHolder> reader;
        if (c.readElsewhere) {
            // Holds the file until letGo, which runs after the refill has returned.
            reader.emplace("read", folder.path() / "errores.tps");
            ASSERT_EQ(reader->code(), 0) << c.name;
        }
        const Level level = work.manager.RefillWorkTable([&](WorkTableRows& rows) {
            for (int id = 10; id < 15; ++id) {
                put(work, {id, "NUEVO", "fila nueva"});
                // The result of Add is ignored here, so a repeated code is left for the refill
                // itself to report.
                rows.Add();
                if (c.repeatACode) {
                    rows.Add();
                }
            }
            return c.fillAnswer;
        });
        if (reader) {
            EXPECT_TRUE(reader->letGo()) << c.name;
        }
        EXPECT_EQ(level, c.expected) << c.name;
        std::vector<std::string> titles;
        // Only the boxes shown during this case are compared, counted from shownBefore.
        for (std::size_t i = shownBefore; i < boxes->shown().size(); ++i) {
            titles.push_back(boxes->shown()[i].title);
        }
        EXPECT_EQ(titles, c.titles) << c.name;
        if (!titles.empty()) {
            EXPECT_NE(boxes->shown().back().text.find(c.told), std::string::npos)
                << boxes->shown().back().text;
        }
        // After each failure another connection still reads the two old rows, and nothing is left
        // open.
        EXPECT_EQ(rowsSeenElsewhere(), kOldRows) << c.name;
        EXPECT_EQ(work.manager.Opened(), 0) << c.name;
    }
    // Nothing was left behind: the next refill goes through.
    EXPECT_EQ(work.manager.RefillWorkTable([](WorkTableRows&) { return Level::Done; }),
              Level::Done);
    EXPECT_TRUE(rowsSeenElsewhere().empty());
}

TEST_F(WorkTableTest, OtherConnectionsSeeTheOldRowsUntilEveryNewOneIsIn) {
    std::vector<Check> midway;
    int writeMidway = -1;
    EXPECT_EQ(work.manager.RefillWorkTable([&](WorkTableRows& rows) {
        for (int id = 1; id <= 100; ++id) {
            put(work, {id, "NUEVO", "fila nueva " + std::to_string(id)});
            if (rows.Add() != Level::Done) {
                return Level::Reported;
            }
            // Halfway through, another connection still sees the old rows, and its add without
            // waiting is refused.
            if (id == 50) {
                midway = rowsSeenElsewhere();
                writeMidway = addElsewhere();
            }
        }
        return Level::Done;
    }),
              Level::Done);
    EXPECT_EQ(midway, kOldRows);
    EXPECT_EQ(writeMidway, kErrorLocked);  // the table is locked while it fills
    const std::vector<Check> after = rowsSeenElsewhere();
    ASSERT_EQ(after.size(), 100u);
    EXPECT_EQ(after.front(), (Check{1, "NUEVO", "fila nueva 1"}));
    EXPECT_EQ(after.back(), (Check{100, "NUEVO", "fila nueva 100"}));
    EXPECT_TRUE(boxes->shown().empty());
}

}  // namespace
}  // namespace zev
