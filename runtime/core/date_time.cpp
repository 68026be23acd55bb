/*
 * Converts between calendar dates and the tables' day numbers through std::chrono, with kEpoch
 * aligning the two counts, and packs clock times as hundredths plus one. Clock answers today's
 * date and the time from local time, or, between fix and release, from three shared atomics.
 */
#include "runtime/core/date_time.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace zev {
namespace {

// sys_days counts from 1970-01-01; day number 4 is 1801-01-01.
constexpr std::chrono::sys_days kEpoch =
    std::chrono::sys_days{std::chrono::year{1801} / std::chrono::January / 1} -
    std::chrono::days{4};

// fix stores the day and time before setting this flag, so a thread that sees the flag set also
// sees those values.
std::atomic<bool> clockFixed{false};
std::atomic<DayNumber> fixedToday{kNoDate};
std::atomic<TimeOfDay> fixedNow{kNoTime};

std::tm localNow() {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so threads calling it at once do not share one
    // buffer.
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

std::optional<DayNumber> dayNumberOf(int year, int month, int day) {
    // These rough bounds keep negatives out of the unsigned casts below; ymd.ok() then rejects
    // dates such as 30 February.
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) {
        return std::nullopt;
    }
    // Example: 1801-01-01 is kEpoch plus 4 days, giving 4; the range check turns 1800-12-31, which
    // would be 3, into nullopt.
    const auto count = (std::chrono::sys_days{ymd} - kEpoch).count();
    if (count < kFirstDay || count > kLastDay) {
        return std::nullopt;
    }
    return static_cast<DayNumber>(count);
}

std::optional<CivilDate> civilDateOf(DayNumber day) {
    if (day < kFirstDay || day > kLastDay) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{kEpoch + std::chrono::days{day}};
    return CivilDate{static_cast<int>(ymd.year()), static_cast<int>(unsigned{ymd.month()}),
                     static_cast<int>(unsigned{ymd.day()})};
}

int weekdayOf(DayNumber day) {
    const std::chrono::weekday wd{kEpoch + std::chrono::days{day}};
    // c_encoding counts Sunday as 0, as the header promises; day 4, 1801-01-01, was a Thursday and
    // gives 4.
    return static_cast<int>(wd.c_encoding());
}

std::optional<TimeOfDay> timeOf(int hour, int minute, int second, int hundredths) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        hundredths < 0 || hundredths > 99) {
        return std::nullopt;
    }
    // Example: 00:00:00.00 gives 1 and 23:59:59.99 gives 8,640,000, which is kLastTime, leaving 0
    // free for "no time".
    return ((hour * 60 + minute) * 60 + second) * 100 + hundredths + 1;
}

std::optional<ClockTime> clockTimeOf(TimeOfDay time) {
    if (time < 1 || time > kLastTime) {
        return std::nullopt;
    }
    const int t = time - 1;
    // Example: 3,723,457 minus one is 3,723,456 hundredths, which is hour 10, minute 20, second
    // 34, hundredths 56.
    return ClockTime{t / 360000, t / 6000 % 60, t / 100 % 60, t % 100};
}

DayNumber Clock::today() {
    if (clockFixed.load()) {
        return fixedToday.load();
    }
    const std::tm local = localNow();
    // A local date outside 1801..9999 is answered as kNoDate.
    return dayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(kNoDate);
}

TimeOfDay Clock::now() {
    if (clockFixed.load()) {
        return fixedNow.load();
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // std::tm holds only whole seconds, so the hundredths come from the milliseconds of the system
    // clock.
    const auto centis =
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000 / 10;
    const std::tm local = localNow();
    // tm_sec can be 60 in a leap second; it is held at 59 so timeOf accepts it.
    return timeOf(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                  static_cast<int>(centis))
        .value_or(kNoTime);
}

void Clock::fix(DayNumber today, TimeOfDay now) {
    fixedToday.store(today);
    fixedNow.store(now);
    clockFixed.store(true);
}

void Clock::release() {
    clockFixed.store(false);
}

}  // namespace zev
