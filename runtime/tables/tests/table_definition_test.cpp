/*
 * Checks that a table definition built from a record layout turns each key component name into a
 * field position, with or without the record prefix and in any case, and reads a leading minus as
 * descending order. It also checks that a component naming no field stops the process.
 */
#include "runtime/tables/table_definition.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// The fields' order gives the positions checked below: RUT is 0, FECHABALANCE is 1 and NUMERO is
// 2.
#define ZEV_STATEMENT_FIELDS(F) \
    F(RUT, Text, 20)            \
    F(FECHABALANCE, Date, 4)    \
    F(NUMERO, Long, 4)
ZEV_DECLARE_RECORD(StatementRecord, "STA", ZEV_STATEMENT_FIELDS, ZEV_NO_MEMOS)

TEST(TableDefinitionTest, KeysResolveTheirComponentsByName) {
    const TableDefinition table(
        "Balances", "balances.tps", StatementRecord::layout(),
        {
            {"STA:CLAVERUT", {"STA:RUT"}, false, false, "Por Rut"},
            {"STA:CLAVERUTFECHA", {"STA:RUT", "-STA:FECHABALANCE"}, true, true, "Por Rut y Fecha"},
            {"STA:CLAVENUMERO", {"NUMERO"}, true, false, "", 1},
        });
    EXPECT_EQ(table.label(), "Balances");
    EXPECT_EQ(table.fileName(), "balances.tps");
    EXPECT_TRUE(table.create());
    // No lock-recover value is passed, so 10 is what the definition holds without one.
    EXPECT_EQ(table.lockRecover(), 10);
    ASSERT_EQ(table.keys().size(), 3u);
    const KeyDefinition& byDate = table.keys()[1];
    ASSERT_EQ(byDate.components.size(), 2u);
    // "STA:RUT" resolves to field 0 and "-STA:FECHABALANCE" to field 1; the minus makes that
    // component descending.
    EXPECT_EQ(byDate.components[0].field, 0u);
    EXPECT_TRUE(byDate.components[0].ascending);
    EXPECT_EQ(byDate.components[1].field, 1u);
    EXPECT_FALSE(byDate.components[1].ascending);
    EXPECT_TRUE(byDate.unique);
    EXPECT_EQ(table.primaryKey(), 1u);
    // The lookup ignores case and returns the key's position among the three, here 2.
    EXPECT_EQ(table.keyIndex("sta:claveNumero"), 2u);
    EXPECT_EQ(table.keys()[2].autoNumber, 1u);
    // A name that matches no key gives an empty result rather than a position.
    EXPECT_FALSE(table.keyIndex("STA:OTRA"));
}

TEST(TableDefinitionDeathTest, AComponentThatIsNoFieldStopsAtOnce) {
    EXPECT_DEATH(TableDefinition("Balances", "balances.tps", StatementRecord::layout(),
                                 {{"STA:MALA", {"STA:NOEXISTE"}, false, false, ""}}),
                 "names no field STA:NOEXISTE");
}

}  // namespace
}  // namespace zev
