/*
 * Checks that numberText writes fixed-notation decimal text with no exponent, no trailing '.0' and
 * no '-0'. It also checks that readNumber parses each text back to the identical double, so the
 * pair makes an exact round trip.
 */
#include "runtime/core/value.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

TEST(ValueTest, NumbersWriteTheirShortestExactTextWithoutExponents) {
    const struct {
        double number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12, "12"},
        {0.5, "0.5"},
        {-3.25, "-3.25"},
        {1e6, "1000000"},
        {1234567.5, "1234567.5"},
        {1e-7, "0.0000001"},
        {211234560018.0, "211234560018"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.number), c.text) << c.text;
        double back = 0;
        ASSERT_TRUE(readNumber(numberText(c.number), back)) << c.text;
        EXPECT_EQ(back, c.number) << c.text;
    }
}

}  // namespace
}  // namespace zev
