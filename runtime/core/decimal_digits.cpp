/*
 * Turns a double into its shortest round-trip decimal digits, rounds those digits half away from
 * zero, and turns them back into a double, all through to_chars and from_chars. valueOf reads back
 * the Decimal that decimalOf and roundToPlaces produce; plainText prints a double in fixed
 * notation directly.
 */
#include "runtime/core/decimal_digits.h"

#include <array>
#include <charconv>
#include <string>

namespace zev {

Decimal decimalOf(double magnitude) {
    Decimal d;
    if (magnitude == 0) {
        return d;
    }
    std::array<char, 40> buffer{};
    const char* const end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::scientific)
                                .ptr;
    const char* p = buffer.data();  // "d.ddde+XX"
    // Only digits are kept, so "1.25e+00" gives digits 1, 2, 5 and count 3; pointPos places the
    // point.
    for (; p != end && *p != 'e'; ++p) {
        if (isDigit(*p)) {
            d.digits[static_cast<std::size_t>(d.count++)] = *p;
        }
    }
    const char* exponent = p + 1;
    if (exponent != end && *exponent == '+') {
        ++exponent;  // from_chars takes a minus but not a plus
    }
    int power = 0;
    std::from_chars(exponent, end, power);
    // The text is d.ddd while a Decimal is 0.dddd, hence one more: 1.25e+00 gives pointPos 1.
    d.pointPos = power + 1;
    return d;
}

void roundToPlaces(Decimal& d, int places) {
    // kept is how many leading digits survive: 1.005 has digits 1005 and pointPos 1, so at 2
    // places kept is 3, the dropped 5 rounds up, and 101 stands for 1.01.
    const int kept = d.pointPos + places;
    if (kept >= d.count) {
        return;
    }
    // The first digit lies below the first dropped place, so the value rounds to zero: 0.004 at
    // one place has pointPos -2 and kept -1.
    if (kept < 0) {
        d.count = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(kept)] >= '5';
    d.count = kept;
    if (!up) {
        return;
    }
    int last = kept - 1;
    // Trailing nines are dropped instead of set to zero, because count alone marks where the
    // digits end.
    while (last >= 0 && d.digits[static_cast<std::size_t>(last)] == '9') {
        --last;
    }
    if (last < 0) {  // 9.995 -> 10.00; also 0.5 -> 1
        d.digits[0] = '1';
        d.count = 1;
        ++d.pointPos;
        return;
    }
    ++d.digits[static_cast<std::size_t>(last)];
    d.count = last + 1;
}

double valueOf(const Decimal& d) {
    if (d.isZero()) {
        return 0;
    }
    std::array<char, 48> buffer{};
    char* p = buffer.data();
    *p++ = '0';
    *p++ = '.';
    for (int i = 0; i < d.count; ++i) {
        *p++ = d.digitAt(i);
    }
    *p++ = 'e';
    p = std::to_chars(p, buffer.data() + buffer.size(), d.pointPos).ptr;
    double value = 0;
    std::from_chars(buffer.data(), p, value);
    return value;
}

std::string plainText(double value) {
    if (value == 0) {
        return "0";  // also for -0
    }
    std::array<char, 400> buffer{};  // the longest double in fixed notation has 327 characters
    char* const end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
            .ptr;
    return std::string(buffer.data(), end);
}

}  // namespace zev
