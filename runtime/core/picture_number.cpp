// Numbers.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/core/decimal_digits.h"
#include "runtime/core/picture_kinds.h"

namespace zev::picture_detail {
namespace {

// Writes the number right-aligned into `out` (layout.width characters); false when it does not
// fit. Writing from the right keeps the sign, separators and fill in one pass.
bool composeNumber(const Layout& layout, const Decimal& d, bool negative, char* out) {
    int pos = layout.width;
    bool fits = true;
    const auto put = [&](char c) {
        fits = fits && pos > 0;
        if (fits) {
            out[--pos] = c;
        }
    };
    if (layout.parentheses || layout.trailingMinus) {
        // Positive values keep the column blank so that the digits of a column line up.
        put(!negative ? ' ' : layout.parentheses ? ')' : '-');
    }
    for (int place = layout.places - 1; place >= 0; --place) {
        put(d.digitAt(d.pointPos + place));
    }
    if (layout.places > 0 && layout.decimalPoint != 0) {
        put(layout.decimalPoint);
    }
    const int integerDigits = std::max(d.pointPos, 1);
    for (int k = 0; k < integerDigits && fits; ++k) {  // k counts from the units digit
        if (k > 0 && k % 3 == 0 && layout.grouping != 0) {
            put(layout.grouping);
        }
        put(d.digitAt(d.pointPos - 1 - k));
    }
    const char leadingSign = !negative || layout.trailingMinus ? '\0'
                             : layout.parentheses              ? '('
                                                               : '-';
    if (layout.fill == '0') {  // the sign stands before the zeros, as in -0045
        while (fits && pos > (leadingSign != 0 ? 1 : 0)) {
            put('0');
        }
    }
    if (leadingSign != 0) {
        put(leadingSign);
    }
    while (fits && pos > 0) {
        put(layout.fill);
    }
    return fits;
}

// The magnitude rounded to the picture's places, and whether it is a negative value.
std::pair<Decimal, bool> roundedForPicture(const Layout& layout, double value) {
    Decimal d = decimalOf(std::fabs(value));
    roundToPlaces(d, layout.places);
    return {d, value < 0 && !d.isZero()};
}

// The number as the picture shows it; nullopt when it does not fit.
std::optional<std::string> showNumber(const Layout& layout, double value) {
    const auto [d, negative] = roundedForPicture(layout, value);
    if (d.isZero() && layout.blankWhenZero) {
        return blanks(layout);
    }
    std::array<char, kMaxNumberWidth> out{};
    if (!composeNumber(layout, d, negative, out.data())) {
        return std::nullopt;
    }
    return std::string(out.data(), static_cast<std::size_t>(layout.width));
}

// Takes the sign off typed text: -12, 12-, (12).
std::string_view withoutSign(std::string_view s, bool& negative) {
    negative = true;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        return trimBlanks(s.substr(1, s.size() - 2));
    }
    if (!s.empty() && s.front() == '-') {
        return trimBlanks(s.substr(1));
    }
    if (!s.empty() && s.back() == '-') {
        return trimBlanks(s.substr(0, s.size() - 1));
    }
    negative = false;
    return s;
}

bool isSeparator(char c, char separator) {
    return separator != 0 && c == separator;
}

// The typed digits as from_chars reads them: '.' for the picture's decimal separator, an
// exponent for implied decimals. nullopt for any character the picture does not write.
std::optional<std::string> plainDigits(const Layout& layout, std::string_view s) {
    std::string plain;
    bool sawPoint = false;
    for (const char c : s) {
        if (isDigit(c)) {
            plain += c;
        } else if (isSeparator(c, layout.decimalPoint) && layout.places > 0 && !sawPoint) {
            plain += '.';
            sawPoint = true;
        } else if (c != ' ' && !isSeparator(c, layout.grouping)) {
            return std::nullopt;
        }
    }
    if (plain.find_first_of("0123456789") == std::string::npos) {
        return std::nullopt;
    }
    if (layout.decimalPoint == 0 && layout.places > 0) {
        plain += "e-" + std::to_string(layout.places);
    }
    return plain;
}

}  // namespace

std::string formatNumber(const Layout& layout, double value) {
    auto shown = std::isfinite(value) ? showNumber(layout, value) : std::nullopt;
    return shown ? std::move(*shown) : numberSigns(layout);
}

PictureInput deformatNumber(const Layout& layout, std::string_view typed) {
    std::string_view s = trimBlanks(typed);
    if (layout.fill == '*') {  // the asterisks the picture wrote
        s = trimBlanks(s.substr(std::min(s.find_first_not_of('*'), s.size())));
    }
    if (s.empty()) {
        return accepted(0, formatNumber(layout, 0));
    }
    bool negative = false;
    const auto plain = plainDigits(layout, withoutSign(s, negative));
    if (!plain) {
        const auto isPoint = [&](char c) { return (c == '.' || c == ',') && c != layout.grouping; };
        const bool decimals = layout.places == 0 && std::any_of(s.begin(), s.end(), isPoint);
        return refused(decimals ? "Este campo no admite decimales"
                                : "No es un número: «" + std::string(typed) + "»");
    }
    const auto magnitude = wholeNumber<double>(*plain);
    if (!magnitude) {
        return refused("El número es demasiado grande");
    }
    const auto [d, isNegative] = roundedForPicture(layout, negative ? -*magnitude : *magnitude);
    const double value = isNegative ? -valueOf(d) : valueOf(d);
    auto shown = showNumber(layout, value);
    if (!shown) {
        return refused("El número no cabe en " + std::to_string(layout.width) + " posiciones");
    }
    return accepted(value, std::move(*shown));
}

}  // namespace zev::picture_detail
