/*
 * Tests day numbers, times of day and the clock. Known dates must convert both ways and give their
 * weekday. Dates that do not exist, or that fall outside the range, are refused. A time is
 * hundredths of a second since midnight plus one, so kNoTime stays apart from midnight, and
 * Clock::fix() pins today and now until Clock::release().
 */
#include "runtime/core/date_time.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

TEST(DayNumbers, KnownDays) {
    struct Case {
        int year, month, day;
        DayNumber number;
        int weekday;
    };
    // Day 4 is 1801-01-01; civilDateOf(3) is refused below, so numbers before it name no date.
    const Case cases[] = {
        {1801, 1, 1, 4, 4},  // a Thursday
        {1801, 1, 2, 5, 5},          {1900, 3, 1, 36222, 4},
        {2000, 2, 29, 72746, 2},     {2026, 12, 12, 82529, 6},  // a Saturday
        {9999, 12, 31, kLastDay, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayNumberOf(c.year, c.month, c.day), c.number) << c.year << "-" << c.month;
        const auto civil = civilDateOf(c.number);
        ASSERT_TRUE(civil.has_value());
        EXPECT_EQ(civil->year, c.year);
        EXPECT_EQ(civil->month, c.month);
        EXPECT_EQ(civil->day, c.day);
        EXPECT_EQ(weekdayOf(c.number), c.weekday);
    }
}

TEST(DayNumbers, RefusesDaysThatDoNotExist) {
    EXPECT_FALSE(dayNumberOf(2023, 2, 29));
    // 1900 is not a leap year, while 2000-02-29 above is valid.
    EXPECT_FALSE(dayNumberOf(1900, 2, 29));
    EXPECT_FALSE(dayNumberOf(2024, 13, 1));
    EXPECT_FALSE(dayNumberOf(2024, 4, 31));
    // Dates before 1801 are outside the range.
    EXPECT_FALSE(dayNumberOf(1800, 12, 31));
    EXPECT_FALSE(civilDateOf(kNoDate));
    EXPECT_FALSE(civilDateOf(3));
    EXPECT_FALSE(civilDateOf(kLastDay + 1));
}

TEST(TimesOfDay, HundredthsPlusOne) {
    EXPECT_EQ(timeOf(0, 0, 0), 1);
    // 13:45:30.25 is 4953025 hundredths, plus one gives 4953026.
    EXPECT_EQ(timeOf(13, 45, 30, 25), ((13 * 60 + 45) * 60 + 30) * 100 + 25 + 1);
    // 23:59:59.99 is 8639999 hundredths, so kLastTime is 8640000.
    EXPECT_EQ(timeOf(23, 59, 59, 99), kLastTime);
    EXPECT_FALSE(timeOf(24, 0, 0));
    const auto t = clockTimeOf(*timeOf(7, 5, 9, 3));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->hour, 7);
    EXPECT_EQ(t->minute, 5);
    EXPECT_EQ(t->second, 9);
    EXPECT_EQ(t->hundredths, 3);
    EXPECT_FALSE(clockTimeOf(kNoTime));
}

TEST(ClockTest, TestsCanFixTodayAndNow) {
    Clock::fix(82529, *timeOf(10, 30, 0));
    EXPECT_EQ(Clock::today(), 82529);
    EXPECT_EQ(Clock::now(), *timeOf(10, 30, 0));
    Clock::release();
    // Once released, the clock gives the real day again, which cannot be earlier than the day that
    // was fixed.
    EXPECT_GE(Clock::today(), 82529);  // this code was written on 2026-12-12
    EXPECT_NE(Clock::now(), kNoTime);
}

}  // namespace
}  // namespace zev
