/*
 * Tests parseCsv() against a table of texts and their expected rows. The table covers LF and CRLF
 * breaks, a missing final break, quoted commas and line breaks, doubled quotes, empty fields and
 * empty input. It also checks that bad quoting is refused with an error that names the line.
 */
#include "runtime/core/csv.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

TEST(Csv, ReadsQuotedFieldsLineBreaksAndDoubledQuotes) {
    struct Case {
        const char* text;
        std::vector<CsvRow> rows;
    };
    // ",,\n" gives one row of three empty fields, while "" gives no rows at all.
    const Case cases[] = {
        {"A,B\n1,2\n", {{"A", "B"}, {"1", "2"}}},
        {"A,B\r\n1,2", {{"A", "B"}, {"1", "2"}}},  // CRLF, no final break
        {"a,\"x, y\"\n", {{"a", "x, y"}}},
        {"\"dice \"\"hola\"\"\",b\n", {{"dice \"hola\"", "b"}}},
        {"General,\"línea 1\nlínea 2\"\nOtro,x\n",
         {{"General", "línea 1\nlínea 2"}, {"Otro", "x"}}},
        {",,\n", {{"", "", ""}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto rows = parseCsv(c.text);
        ASSERT_TRUE(rows) << c.text;
        EXPECT_EQ(*rows, c.rows) << c.text;
    }
}

TEST(Csv, RefusesQuotesLeftOpenOrFollowedByText) {
    std::string error;
    EXPECT_FALSE(parseCsv("a,\"abierto\nb\n", &error));
    EXPECT_NE(error.find("línea 1"), std::string::npos);
    EXPECT_FALSE(parseCsv("a\n\"x\"y,b\n", &error));
    EXPECT_NE(error.find("línea 2"), std::string::npos);
}

}  // namespace
}  // namespace zev
