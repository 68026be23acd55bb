#pragma once
// Day numbers and times as the tables store them.
//
// A date is a day number: 4 is 1 January 1801, each day adds one, 0 means "no date".
// A time is hundredths of a second since midnight plus one: 1 is midnight, 0 means "no time".

#include <cstdint>
#include <optional>

namespace zev {

using DayNumber = std::int32_t;
using TimeOfDay = std::int32_t;

inline constexpr DayNumber kNoDate = 0;
inline constexpr TimeOfDay kNoTime = 0;
inline constexpr DayNumber kFirstDay = 4;          // 1 January 1801
inline constexpr DayNumber kLastDay = 2'994'626;   // 31 December 9999
inline constexpr TimeOfDay kLastTime = 8'640'000;  // 23:59:59.99

struct CivilDate {
    int year;
    int month;  // 1..12
    int day;    // 1..31
};

struct ClockTime {
    int hour;
    int minute;
    int second;
    int hundredths;
};

// The day number of a calendar date, or nullopt when the date does not exist or lies outside
// 1801..9999.
std::optional<DayNumber> dayNumberOf(int year, int month, int day);
// The calendar date of a day number, or nullopt for "no date" and numbers outside the range.
std::optional<CivilDate> civilDateOf(DayNumber day);
// 0 = Sunday ... 6 = Saturday.
int weekdayOf(DayNumber day);

std::optional<TimeOfDay> timeOf(int hour, int minute, int second, int hundredths = 0);
std::optional<ClockTime> clockTimeOf(TimeOfDay time);

// Today's date and the time now, from the system clock in local time unless a test has fixed
// them. Safe to call from any thread.
class Clock {
public:
    static DayNumber today();
    static TimeOfDay now();

    // Fixes what today() and now() answer until release(); for tests.
    static void fix(DayNumber today, TimeOfDay now);
    static void release();
};

}  // namespace zev
