// Patterns.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/core/decimal_digits.h"
#include "runtime/core/picture_kinds.h"
#include "runtime/core/text.h"

namespace zev::picture_detail {
namespace {

// The next UTF-8 character of `s` from `pos`, moving `pos` past it.
std::string_view nextChar(std::string_view s, std::size_t& pos) {
    const std::string_view c = text::firstChars(s.substr(pos), 1);
    pos += c.size();
    return c;
}

std::size_t digitPositions(std::string_view pattern) {
    return static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '#'));
}

// Writes `digits` right-aligned into the pattern's digit positions. The positions left over, and
// the literals before the first digit written, are blanks.
std::string fillPattern(std::string_view pattern, std::string_view digits) {
    const std::size_t firstWritten = digitPositions(pattern) - digits.size();
    std::string out;
    out.reserve(pattern.size());
    std::size_t position = 0;  // digit positions passed
    for (std::size_t pos = 0; pos < pattern.size();) {
        const std::string_view c = nextChar(pattern, pos);
        if (c == "#") {
            out += position < firstWritten ? ' ' : digits[position - firstWritten];
            ++position;
        } else if (position <= firstWritten) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string formatPattern(const Layout& layout, double value) {
    if (!(value >= 0) || std::isinf(value)) {  // also NaN
        return numberSigns(layout);
    }
    Decimal d = decimalOf(value);
    roundToPlaces(d, 0);
    const std::size_t digitCount = d.isZero() ? 0 : static_cast<std::size_t>(d.pointPos);
    if (digitCount > digitPositions(layout.pattern)) {
        return numberSigns(layout);
    }
    std::string digits(digitCount, '0');
    for (std::size_t i = 0; i < digitCount; ++i) {
        digits[i] = d.digitAt(static_cast<int>(i));
    }
    return fillPattern(layout.pattern, digits);
}

namespace {

double numberOfDigits(std::string_view digits) {
    return digits.empty() ? 0 : wholeNumber<double>(digits).value_or(0);
}

// Reads typed text against the pattern character by character. Blanks may stand for the leading
// positions that formatting leaves blank.
PictureInput readAgainstPattern(std::string_view pattern, std::string_view typed) {
    std::string digits;
    std::size_t typedPos = 0;
    int position = 1;
    for (std::size_t pos = 0; pos < pattern.size(); ++position) {
        const std::string_view wanted = nextChar(pattern, pos);
        const std::string_view got = nextChar(typed, typedPos);
        const bool leadingBlank = got == " " && digits.empty();
        if (wanted == "#" && got.size() == 1 && isDigit(got.front())) {
            digits += got;
        } else if (wanted == "#" && !leadingBlank) {
            return refused("Se esperaba una cifra en la posición " + std::to_string(position));
        } else if (wanted != "#" && got != wanted && !leadingBlank) {
            return refused("Se esperaba «" + std::string(wanted) + "» en la posición " +
                           std::to_string(position));
        }
    }
    if (typedPos < typed.size()) {
        return refused("Sobran caracteres a partir de la posición " + std::to_string(position));
    }
    return accepted(numberOfDigits(digits), std::string(typed));
}

}  // namespace

// Digits alone are placed into the pattern, as formatting would show them; anything else is read
// position by position.
PictureInput deformatPattern(const Layout& layout, std::string_view typed) {
    const std::string_view s = text::clip(typed);
    const std::string_view written = text::clipLeft(s);
    if (written.empty()) {
        return accepted(0, {});
    }
    const bool onlyDigits = std::all_of(written.begin(), written.end(), isDigit);
    if (onlyDigits && written.size() <= digitPositions(layout.pattern)) {
        return accepted(numberOfDigits(written), fillPattern(layout.pattern, written));
    }
    return readAgainstPattern(layout.pattern, s);
}

}  // namespace zev::picture_detail
