// Formatting through pictures against snprintf doing the same work, in the same run.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "runtime/core/date_time.h"
#include "runtime/core/picture.h"

namespace {

// Values formatted in each iteration.
constexpr std::size_t kValues = 1024;

std::array<double, kValues> amounts() {
    // The fixed seed gives the same values on every run and to both formatters.
    std::mt19937 random(42);
    std::uniform_int_distribution<long> cents(-1'000'000'000, 1'000'000'000);
    std::array<double, kValues> values{};
    for (double& value : values) {
        // Whole cents divided by 100, so amounts run from -10,000,000.00 to 10,000,000.00.
        value = static_cast<double>(cents(random)) / 100;
    }
    return values;
}

std::array<double, kValues> days() {
    std::mt19937 random(42);
    // Day numbers from 1 Jan 1900 to 31 Dec 2100, with the same seed.
    std::uniform_int_distribution<zev::DayNumber> day(*zev::dayNumberOf(1900, 1, 1),
                                                      *zev::dayNumberOf(2100, 12, 31));
    std::array<double, kValues> values{};
    for (double& value : values) {
        value = day(random);
    }
    return values;
}

// What @n20.2 writes, by hand: "%.2f", commas every three integer digits, right-aligned in 20.
std::string amountBySnprintf(double value) {
    std::array<char, 64> plain{};
    std::snprintf(plain.data(), plain.size(), "%.2f", value);
    // Skips the sign, which is written separately.
    const char* digits = plain.data() + (plain[0] == '-' ? 1 : 0);
    const auto integerDigits = static_cast<int>(std::strchr(digits, '.') - digits);
    std::array<char, 64> grouped{};
    std::size_t out = 0;
    if (digits != plain.data()) {
        grouped[out++] = '-';
    }
    for (int i = 0; i < integerDigits; ++i) {
        // A comma goes before each group of three counted from the right: 1234567.89 has 7 integer
        // digits, so commas fall before i=1 and i=4, giving "1,234,567.89".
        if (i > 0 && (integerDigits - i) % 3 == 0) {
            grouped[out++] = ',';
        }
        grouped[out++] = digits[i];
    }
    // Copies the point and the two decimals.
    std::memcpy(grouped.data() + out, digits + integerDigits, 3);
    out += 3;
    // Text longer than 20 becomes 20 '#'; otherwise it is padded on the left, so "-1,234,567.89"
    // (13 characters) gets 7 spaces.
    return out > 20 ? std::string(20, '#') : std::string(20 - out, ' ').append(grouped.data(), out);
}

std::string dateBySnprintf(double day) {
    const auto date = zev::civilDateOf(static_cast<zev::DayNumber>(day));
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%02d/%02d/%04d", date->day, date->month, date->year);
    // Day, month and year: 10 characters for a four-digit year.
    return std::string(text.data(), 10);
}

template <typename Format>
void formatEach(benchmark::State& state, const std::array<double, kValues>& values, Format format) {
    for (auto _ : state) {
        for (const double value : values) {
            benchmark::DoNotOptimize(format(value));
        }
    }
    // Counts every value formatted: 1024 per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kValues));
}

void pictureNumber(benchmark::State& state) {
    const auto picture = *zev::Picture::parse("@n20.2");
    formatEach(state, amounts(), [&](double value) { return picture.format(value); });
}

void snprintfNumber(benchmark::State& state) {
    formatEach(state, amounts(), amountBySnprintf);
}

void pictureDate(benchmark::State& state) {
    const auto picture = *zev::Picture::parse("@d6");
    formatEach(state, days(), [&](double value) { return picture.format(value); });
}

void snprintfDate(benchmark::State& state) {
    formatEach(state, days(), dateBySnprintf);
}

}  // namespace

BENCHMARK(pictureNumber);
BENCHMARK(snprintfNumber);
BENCHMARK(pictureDate);
BENCHMARK(snprintfDate);

BENCHMARK_MAIN();
