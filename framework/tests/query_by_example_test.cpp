/*
 * Checks buildQuery, which turns the operator and value typed for each column into one condition
 * string and joins the conditions of several columns with AND. Text columns are compared
 * upper-cased and numbers and dates are compared directly; contains and begins-with on non-text
 * columns go through FORMAT with the column's picture. A value the column cannot read makes
 * buildQuery return nothing and shows one titled message.
 */
#include "framework/query_by_example.h"

#include <gtest/gtest.h>

#include "framework/tests/table_fixture.h"

namespace zev {
namespace {

class QueryByExampleTest : public testing::TableTest {};

TEST_F(QueryByExampleTest, EachOperatorBecomesItsCondition) {
    const QueryColumn name{"Razon Social", "EMP:RAZONSOCIAL", "@s40", FieldType::Text};
    const QueryColumn bps{"BPS", "EMP:BPS", "@n_14", FieldType::Real};
    const QueryColumn since{"Vigencia", "EMP:VIGENCIA", "@d6", FieldType::Date};
    const QueryColumn longDate{"Fecha", "EMP:FECHA", "@d17", FieldType::Date};
    struct Case {
        QueryColumn column;
        QueryValue value;
        const char* expected;
    };
    // With an empty operator, a leading >=, >, < or ~= in the value becomes the comparison, and
    // otherwise it is equality. Single quotes are doubled, a date becomes its stored number, and a
    // blank value gives an empty condition. The @d17 contains case keeps "Dic" and its column
    // unchanged in case, unlike the @d6 one.
    const Case cases[] = {
        {name, {kContains, "peña"}, "INSTRING('PEÑA',UPPER(EMP:RAZONSOCIAL),1,1) <> 0"},
        {name, {kBeginsWith, "acme"}, "SUB(UPPER(EMP:RAZONSOCIAL),1,4) = 'ACME'"},
        {name, {kNotEqual, "acme"}, "(UPPER(EMP:RAZONSOCIAL) <> 'ACME')"},
        {name, {"", "acme"}, "(UPPER(EMP:RAZONSOCIAL) = 'ACME')"},
        {name, {"", ">=m"}, "(UPPER(EMP:RAZONSOCIAL) >= 'M')"},
        {name, {"", "o'neil"}, "(UPPER(EMP:RAZONSOCIAL) = 'O''NEIL')"},
        {bps, {"", ">1000"}, "(EMP:BPS > 1000)"},
        {bps, {"", "~=5"}, "(EMP:BPS ~= 5)"},
        {bps, {kBeginsWith, "211"}, "SUB(LEFT(UPPER(FORMAT(EMP:BPS,@n_14))),1,3) = '211'"},
        {since, {"", "<31/12/2019"}, "(EMP:VIGENCIA < 79991)"},
        {since, {kContains, "2019"}, "INSTRING('2019',UPPER(FORMAT(EMP:VIGENCIA,@d6)),1,1) <> 0"},
        {longDate, {kContains, "Dic"}, "INSTRING('Dic',FORMAT(EMP:FECHA,@d17),1,1) <> 0"},
        {name, {"", "   "}, ""},
    };
    // Each case is built alone, with its one column and one value.
    for (const auto& c : cases) {
        const auto query = buildQuery({c.column}, {c.value}, errors);
        ASSERT_TRUE(query) << c.value.value;
        EXPECT_EQ(*query, c.expected) << c.value.op << " " << c.value.value;
    }
    // Conditions are joined with AND in column order.
    const auto both = buildQuery({name, bps}, {{kContains, "a"}, {"", "<=7"}}, errors);
    EXPECT_EQ(*both, "INSTRING('A',UPPER(EMP:RAZONSOCIAL),1,1) <> 0 AND (EMP:BPS <= 7)");
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(QueryByExampleTest, AValueTheColumnCannotReadRaisesError44) {
    const QueryColumn since{"Vigencia", "EMP:VIGENCIA", "@d6", FieldType::Date};
    // ">ayer" is not a date the @d6 picture can read, so the result is empty and one message is
    // shown.
    EXPECT_FALSE(buildQuery({since}, {{"", ">ayer"}}, errors));
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Columna no soportada en QBE"});
}

}  // namespace
}  // namespace zev
