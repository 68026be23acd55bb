/*
 * Tests the view manager over the items table: the filter text a range and filters make, reading a
 * ranged, filtered view both ways, a prefix range matching its filter, the fallback after a
 * rejected filter, and priming a record for insert. Each test builds a view on the fixture's
 * relation, gives it an order, ranges or filters, opens it, reads through the table's buffer and
 * releases it. Range values come from the limits buffer, found by its "L:" field names.
 */
#include "framework/view_manager.h"

#include <gtest/gtest.h>

#include "framework/tests/view_fixture.h"

namespace zev {
namespace {

using testing::fillItems;
using testing::ItemRecord;
using testing::items;
using testing::kItemByGroup;
using testing::kItemById;
using testing::ManagedTable;

// Range sources: GRUPO for a one-field range, DESDE and HASTA for the bounds of a range between
// two values.
#define ZEV_LIMITS_FIELDS(F) \
    F(GRUPO, Text, 10)       \
    F(DESDE, Long, 4)        \
    F(HASTA, Long, 4)
ZEV_DECLARE_RECORD(LimitsRecord, "L", ZEV_LIMITS_FIELDS, ZEV_NO_MEMOS)

class ViewManagerTest : public testing::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // Binds the limits buffer to this thread so `Bindings::ofThisThread().find` can look its
        // fields up by name for AddRange.
        Bindings::ofThisThread().bindRecord(limits.ref());
    }

    // The ids the view reads from its start in the direction asked.
    std::vector<int> readAll(ViewManager& view, bool forward) {
        std::vector<int> ids;
        view.Reset();
        // Reset goes back to the view's start; each Done read leaves the record in the table's
        // buffer, so the id is taken from there.
        while ((forward ? view.Next() : view.Previous()) == Level::Done) {
            ids.push_back(table.buffer->ID);
        }
        return ids;
    }

    BindingScope scope;
    RecordBuffer<LimitsRecord> limits;
    ManagedTable<ItemRecord> table{items(), folder.path(), errors};
    RelationManager relation{table.manager};
};

TEST_F(ViewManagerTest, TheFilterTextPutsTheRangeFirstThenEachFilterInParentheses) {
    struct Case {
        const char* name;
        std::function<void(ViewManager&)> build;
        const char* text;
    };
    // Each case builds on a fresh view ordered by group; the range comes first, joined by AND, and
    // each filter follows in parentheses.
    const std::vector<Case> cases = {
        {"no range, one filter", [](ViewManager& v) { v.SetFilter("ITM:ID > 3"); }, "(ITM:ID > 3)"},
        {"a one-field range and two filters",
         [this](ViewManager& v) {
             limits->GRUPO = "G1";
             v.AddRange(*Bindings::ofThisThread().find("L:GRUPO"));
             v.SetFilter("ITM:ID > 3");
             v.SetFilter("UPPER(ITM:NOMBRE) >= 'N'", kLocatorFilter);
         },
         "ITM:GRUPO = 'G1' AND (ITM:ID > 3) AND (UPPER(ITM:NOMBRE) >= 'N')"},
        {"a range between two values",
         [this](ViewManager& v) {
             // The quote in the range value shows up doubled in the filter text: 'O''Neil'.
             limits->GRUPO = "O'Neil";
             limits->DESDE = 5;
             limits->HASTA = 9;
             v.AddRange(*Bindings::ofThisThread().find("L:GRUPO"));
             v.AddRange(*Bindings::ofThisThread().find("L:DESDE"),
                        *Bindings::ofThisThread().find("L:HASTA"));
         },
         "ITM:GRUPO = 'O''Neil' AND ITM:ID >= 5 AND ITM:ID <= 9"},
        {"a filter replaced, another removed",
         [](ViewManager& v) {
             // The second call to SetFilter without a kind replaces this filter; the query filter
             // is then set to empty, which drops it, so only "(ITM:ID < 9)" is left.
             v.SetFilter("ITM:ID > 3");
             v.SetFilter("ITM:ID > 1", kQueryFilter);
             v.SetFilter("ITM:ID < 9");
             v.SetFilter("", kQueryFilter);
         },
         "(ITM:ID < 9)"},
    };
    for (const auto& c : cases) {
        ViewManager view(errors);
        view.Init(relation);
        view.AddOrder(kItemByGroup);
        c.build(view);
        EXPECT_EQ(view.FilterText(), c.text) << c.name;
        view.Release();
    }
}

TEST_F(ViewManagerTest, ARangedFilteredViewReadsItsRecordsBothWays) {
    fillItems(table, 10000);
    ViewManager view(errors);
    view.Init(relation);
    view.AddOrder(kItemByGroup);
    limits->GRUPO = "G3";
    view.AddRange(*Bindings::ofThisThread().find("L:GRUPO"));
    view.SetFilter("ITM:ID < 100 OR ITM:ID > 9950");
    ASSERT_EQ(view.Open(), Level::Done);
    // Group G3 holds the ids with i % 10 == 3: ten below 100 (3 to 93) and five above 9950 (9953
    // to 9993), in id order because the key is group then id.
    const std::vector<int> expected = {3,  13, 23,   33,   43,   53,   63,  73,
                                       83, 93, 9953, 9963, 9973, 9983, 9993};
    EXPECT_EQ(readAll(view, true), expected);
    EXPECT_EQ(readAll(view, false), std::vector<int>(expected.rbegin(), expected.rend()));

    limits->GRUPO = "G4";  // a new range value applies on the next ApplyRange
    view.ApplyRange();
    // Group G4's lowest id is 4.
    EXPECT_EQ(readAll(view, true).front(), 4);
    EXPECT_TRUE(boxes->shown().empty());
    view.Release();
}

TEST_F(ViewManagerTest, APrefixRangeReadsTheSameRecordsAsItsFilterAlone) {
    fillItems(table, 10000);
    const auto read = [this](bool withPrefix, bool forward) {
        ViewManager view(errors);
        view.Init(relation);
        view.AddOrder(testing::kItemByName);
        view.SetFilter("SUB(ITM:NOMBRE,1,9) = 'Nombre 99'", kLocatorFilter);
        if (withPrefix) {
            view.SetPrefixRange("nombre 99");  // the key ignores case; the filter does not
        }
        view.Open();
        auto ids = readAll(view, forward);
        view.Release();
        return ids;
    };
    // Each direction is checked on its own, comparing the records read with the prefix range
    // against those read with the filter alone.
    for (const bool forward : {true, false}) {
        const auto expected = read(false, forward);
        EXPECT_EQ(expected.size(), 111u);  // 99, 990-999 and 9900-9999
        EXPECT_EQ(read(true, forward), expected) << forward;
    }
}

TEST_F(ViewManagerTest, ARejectedFilterShowsError43OnceAndListsWithoutFilterAndRange) {
    fillItems(table, 30, 3);
    ViewManager view(errors);
    view.Init(relation);
    view.AddOrder(kItemById);
    limits->GRUPO = "G1";
    view.AddRange(*Bindings::ofThisThread().find("L:GRUPO"));
    // After the rejected filter the view drops the G1 range as well: all 30 rows are read, not the
    // 10 whose id % 3 == 1.
    view.SetFilter("ITM:ID >");  // not a whole comparison
    EXPECT_EQ(view.Open(), Level::Reported);
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Error al Abrir Vista"});
    EXPECT_EQ(readAll(view, true).size(), 30u);
    view.Release();
}

TEST_F(ViewManagerTest, PrimingARecordForInsertFillsTheRangedComponents) {
    ViewManager view(errors);
    view.Init(relation);
    view.AddOrder(kItemByGroup);
    limits->GRUPO = "G7";
    view.AddRange(*Bindings::ofThisThread().find("L:GRUPO"));
    table.buffer->NOMBRE = "viejo";
    // The old NOMBRE value does not survive, and GRUPO takes the range's value "G7".
    view.PrepareRecord();
    EXPECT_EQ(table.buffer->GRUPO.str(), "G7");
    EXPECT_EQ(table.buffer->NOMBRE.str(), "");
    view.Release();
}

// A key numbered within the range's component numbers the new record among the records of the
// range: the next number of its group, 1 for a group that has none, the placeholder stored there.
TEST_F(ViewManagerTest, PrimingARecordNumbersItWithinTheRange) {
    static const TableDefinition numbered(
        "Numeradas", "numeradas.tps", ItemRecord::layout(),
        {{"ITM:CLAVEGRUPO", {"ITM:GRUPO", "ITM:ID"}, true, false, "Por Grupo", 2}});
    ManagedTable<ItemRecord> rows(numbered, folder.path(), errors);
    ASSERT_EQ(rows.manager.Open(), Level::Done);
    ASSERT_EQ(rows.manager.EnsureOpen(UseKind::Write), Level::Done);  // opens are lazy
    // Rows are added with the driver, outside a transaction: G1 has ids 1 to 3, G2 has ids 1 and
    // 5, G3 has none.
    for (const auto& [group, id] :
         {std::pair{"G1", 1}, {"G1", 2}, {"G1", 3}, {"G2", 1}, {"G2", 5}}) {
        rows.buffer.clear();
        rows.buffer->GRUPO = group;
        rows.buffer->ID = id;
        ASSERT_EQ(rows.manager.Driver().add(), kErrorNone);
    }
    RelationManager relation(rows.manager);
    ViewManager view(errors);
    view.Init(relation);
    view.AddOrder(0);
    view.AddRange(*Bindings::ofThisThread().find("L:GRUPO"));
    // Each group gets one above its highest id: G2 1,5 gives 6, G1 1..3 gives 4, and G3, which is
    // empty, gives 1.
    for (const auto& [group, next] : {std::pair{"G2", 6}, {"G1", 4}, {"G3", 1}}) {
        limits->GRUPO = group;
        view.PrepareRecord();
        EXPECT_TRUE(rows.manager.AutoIncDone()) << group;
        EXPECT_EQ(rows.buffer->GRUPO.str(), group);
        EXPECT_EQ(rows.buffer->ID, next) << group;
        // Clearing the buffer and then fetching by the group and the number shows the placeholder
        // record was written to the table, not only primed in the buffer.
        rows.buffer.clear();
        rows.buffer->GRUPO = group;
        rows.buffer->ID = next;
        EXPECT_EQ(rows.manager.Fetch(0), Level::Done) << group << ": the placeholder is stored";
    }
    view.Release();
    rows.manager.Close();
}

}  // namespace
}  // namespace zev
