#pragma once
// A table of numbered rows in groups for the view and browse tests, filled in one transaction.

#include <string>

#include "framework/file_manager.h"
#include "framework/relation_manager.h"
#include "framework/tests/table_fixture.h"
#include "runtime/core/runtime_error.h"

namespace zev::testing {

#define ZEV_ITEM_FIELDS(F) \
    F(ID, Long, 4)         \
    F(GRUPO, Text, 10)     \
    F(NOMBRE, Text, 30)
ZEV_DECLARE_RECORD(ItemRecord, "ITM", ZEV_ITEM_FIELDS, ZEV_NO_MEMOS)

enum ItemKey : std::size_t { kItemById = 0, kItemByGroup = 1, kItemByName = 2 };

inline const TableDefinition& items() {
    static const TableDefinition table(
        "Items", "items.tps", ItemRecord::layout(),
        {
            {"ITM:CLAVEID", {"ITM:ID"}, true, true, "Por Id"},
            {"ITM:CLAVEGRUPO", {"ITM:GRUPO", "ITM:ID"}, true, false, "Por Grupo"},
            {"ITM:CLAVENOMBRE", {"ITM:NOMBRE"}, false, false, "Por Nombre"},
        });
    return table;
}

// Row i (1..count): group "G" + i % groups, name "Nombre " + i.
inline void fillItems(ManagedTable<ItemRecord>& table, int count, int groups = 10) {
    TableDriver* driver = &table.manager.Driver();
    ASSERT_EQ(table.manager.Open(), Level::Done);
    ASSERT_EQ(table.manager.EnsureOpen(UseKind::Write), Level::Done);  // opens are lazy
    ASSERT_EQ(driver->startTransaction({&driver, 1}, 5), kErrorNone)
        << lastRuntimeError().fileErrorText;
    for (int i = 1; i <= count; ++i) {
        table.buffer.clear();
        table.buffer->ID = i;
        table.buffer->GRUPO = "G" + std::to_string(i % groups);
        table.buffer->NOMBRE = "Nombre " + std::to_string(i);
        ASSERT_EQ(driver->add(), kErrorNone);
    }
    ASSERT_EQ(driver->commit(), kErrorNone);
    table.manager.Close();
}

}  // namespace zev::testing
