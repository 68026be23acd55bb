#pragma once
// Decimal digits. Rounding works on the shortest decimal text that reads back as the double, so
// 0.125 and 1.005 round up the way a person expects, not the way their binary values would.

#include <array>
#include <cstddef>
#include <string>

namespace zev {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A non-negative number as 0.d1 d2 ... dn x 10^pointPos: the first pointPos digits are the
// integer part (pointPos may be negative or larger than the digit count).
struct Decimal {
    std::array<char, 32> digits{};
    int count = 0;  // significant digits, the first one not zero; 0 for the value zero
    int pointPos = 0;

    bool isZero() const { return count == 0; }
    char digitAt(int index) const {
        return index >= 0 && index < count ? digits[static_cast<std::size_t>(index)] : '0';
    }
};

// The shortest round-trip digits of a finite magnitude.
Decimal decimalOf(double magnitude);

// Rounds half away from zero to `places` decimals.
void roundToPlaces(Decimal& d, int places);

// The double the digits stand for.
double valueOf(const Decimal& d);

// The plain decimal text of a number, no exponent.
std::string plainText(double value);

}  // namespace zev
