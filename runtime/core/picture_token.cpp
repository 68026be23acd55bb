// Reading a picture token.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/decimal_digits.h"
#include "runtime/core/picture_kinds.h"
#include "runtime/core/text.h"

namespace zev::picture_detail {
namespace {

constexpr int kMaxTextWidth = 65535;

// Only ASCII capitals change, so UTF-8 bytes in a pattern pass through untouched. This makes the
// token's letters case-insensitive.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A cursor over the token. Because peek lowercases, every take and comparison is written with
// lower-case letters.
class TokenReader {
public:
    explicit TokenReader(std::string_view s) : s_(s) {}

    bool atEnd() const { return pos_ == s_.size(); }
    std::string_view rest() const { return s_.substr(pos_); }
    void skipRest() { pos_ = s_.size(); }
    // The character `ahead` places on, lower case; '\0' past the end.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < s_.size() ? lowerAscii(s_[pos_ + ahead]) : '\0';
    }
    bool take(char lower) {
        if (atEnd() || peek() != lower) {
            return false;
        }
        ++pos_;
        return true;
    }
    // Decimal digits up to `max`; nullopt when there are none or they pass `max`.
    std::optional<int> number(int max) {
        // Needs at least one digit and stops with nullopt as soon as the running value exceeds
        // max. For example, with max 255, "300" goes 3, 30, 300 and fails. Leading zeros are
        // allowed, so "007" reads 7.
        if (!isDigit(peek())) {
            return std::nullopt;
        }
        int value = 0;
        while (isDigit(peek())) {
            value = value * 10 + (s_[pos_++] - '0');
            if (value > max) {
                return std::nullopt;
            }
        }
        return value;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

// '.' means a period decimal separator, '`' a comma, and 'v' implied decimals with no separator
// written.
bool startsPlaces(char c) {
    return c == '.' || c == '`' || c == 'v';
}

// The fill after the sign: '0', '*' or '_' (blanks). False when none is written.
bool readFill(TokenReader& r, Layout& layout) {
    // A '_' is consumed and counts as a written fill, but leaves fill at the layout's default. Any
    // written fill later turns off default grouping.
    if (r.take('0')) {
        layout.fill = '0';
    } else if (r.take('*')) {
        layout.fill = '*';
    } else {
        return r.take('_');
    }
    return true;
}

// [grouping] [places]: a grouping character counts only when places follow it, so "@n9.2" has
// two decimals and "@n9.`2" groups with periods.
bool readGroupingAndPlaces(TokenReader& r, Layout& layout, std::string& error) {
    // A lookahead of two characters decides the role of the first. In "@n9.`2", '.' is followed by
    // '`', so '.' groups and '`' gives two decimals with a comma. In "@n9.2", '2' follows '.', so
    // '.' is the decimal separator. A '_' groups with blanks.
    const char grouping = r.peek();
    if ((grouping == '.' || grouping == '-' || grouping == '_') && startsPlaces(r.peek(1))) {
        r.take(grouping);
        layout.grouping = grouping == '_' ? ' ' : grouping;
    }
    const char separator = r.peek();
    if (!startsPlaces(separator)) {
        return true;
    }
    r.take(separator);
    layout.decimalPoint = separator == '.' ? '.' : separator == '`' ? ',' : '\0';
    const auto places = r.number(kMaxNumberWidth);
    if (!places) {
        error = "faltan las cifras decimales";
        return false;
    }
    layout.places = *places;
    return true;
}

// What the picture as a whole must allow: separators told apart and room for zero.
bool checkNumberLayout(const Layout& layout, std::string& error) {
    // Width must hold one integer digit, the places, the decimal separator and a closing sign
    // column. For example, @N4.2 needs 1+2+1 = 4 and fits, while @N3.2 fails.
    if (layout.grouping != 0 && layout.grouping == layout.decimalPoint) {
        error = "el separador de miles y el decimal son el mismo";
        return false;
    }
    const int closingColumn = layout.parentheses || layout.trailingMinus ? 1 : 0;
    if (1 + layout.places + (layout.decimalPoint != 0 ? 1 : 0) + closingColumn > layout.width) {
        error = "el signo y los decimales no dejan sitio a la parte entera";
        return false;
    }
    return true;
}

// [sign] [fill] size [grouping] [places] [closing sign] [B]
std::optional<Layout> readNumberToken(TokenReader& r, std::string& error) {
    // Parts are read in a fixed order. A leading '-' excludes '(', and a trailing '-' is only
    // tried without parentheses. A size of zero, or one above kMaxNumberWidth, is refused.
    Layout layout;
    layout.kind = PictureKind::Number;
    const bool leadingMinus = r.take('-');
    layout.parentheses = !leadingMinus && r.take('(');
    const bool fillWritten = readFill(r, layout);
    const auto size = r.number(kMaxNumberWidth);
    if (!size || *size == 0) {
        error = "falta el tamaño (1 a 255)";
        return std::nullopt;
    }
    layout.width = *size;
    if (!readGroupingAndPlaces(r, layout, error)) {
        return std::nullopt;
    }
    if (layout.parentheses && !r.take(')')) {
        error = "falta el «)» que cierra el «(»";
        return std::nullopt;
    }
    layout.trailingMinus = !layout.parentheses && r.take('-');
    if (layout.trailingMinus && leadingMinus) {
        error = "el signo menos está escrito dos veces";
        return std::nullopt;
    }
    layout.blankWhenZero = r.take('b');
    // So @N9 groups with commas, @N9`2 with periods, and @N09 has no grouping at all.
    if (!fillWritten && layout.grouping == 0) {
        // With decimal commas, commas cannot also group the thousands.
        layout.grouping = layout.decimalPoint == ',' ? '.' : ',';
    }
    if (!checkNumberLayout(layout, error)) {
        return std::nullopt;
    }
    return layout;
}

// [0] form [B]
std::optional<Layout> readDateToken(TokenReader& r, std::string& error) {
    // With no form number, form is 0 and goes to the dateForm lookup. The width comes from the
    // form found there.
    Layout layout;
    layout.kind = PictureKind::Date;
    layout.twoDigits = r.take('0');
    layout.form = r.number(99).value_or(0);
    const DateForm* form = dateForm(layout.form);
    if (form == nullptr) {
        error = "las fechas son @D1, @D2, @D4, @D6, @D17 o @D18";
        return std::nullopt;
    }
    layout.width = form->width;
    layout.blankWhenZero = r.take('b');
    return layout;
}

// form [B]
std::optional<Layout> readTimeToken(TokenReader& r, std::string& error) {
    Layout layout;
    layout.kind = PictureKind::Time;
    layout.form = r.number(99).value_or(0);
    if (layout.form != 1 && layout.form != 4 && layout.form != 8) {
        error = "las horas son @T1, @T4 o @T8";
        return std::nullopt;
    }
    layout.width = layout.form == 1 ? 5 : 8;
    layout.blankWhenZero = r.take('b');
    return layout;
}

// The characters up to a closing P, which ends the token.
std::optional<Layout> readPatternToken(TokenReader& r, std::string& error) {
    // The opening P was already taken by readLayout. The text up to the final P, in either case,
    // becomes the pattern. Width counts UTF-8 characters, not bytes. skipRest lets readLayout's
    // end check pass.
    const std::string_view rest = r.rest();
    if (rest.size() < 2 || lowerAscii(rest.back()) != 'p' ||
        rest.find('#') == std::string_view::npos) {
        error = "un patrón va entre dos P y tiene al menos un «#»";
        return std::nullopt;
    }
    Layout layout;
    layout.kind = PictureKind::Pattern;
    layout.pattern = rest.substr(0, rest.size() - 1);
    layout.width = static_cast<int>(text::charCount(layout.pattern));
    r.skipRest();
    return layout;
}

// A missing number or a zero gives the error. number() also refuses widths above kMaxTextWidth.
std::optional<Layout> readTextToken(TokenReader& r, std::string& error) {
    Layout layout;
    layout.width = r.number(kMaxTextWidth).value_or(0);
    if (layout.width == 0) {
        error = "falta el número de caracteres (1 a 65535)";
        return std::nullopt;
    }
    return layout;
}

}  // namespace

// An optional '@' comes first, then a case-insensitive letter chooses the reader. Any text a
// reader leaves unread makes the whole token fail, with that text quoted in error.
std::optional<Layout> readLayout(std::string_view token, std::string& error) {
    if (!token.empty() && token.front() == '@') {
        token.remove_prefix(1);
    }
    TokenReader r(token);
    std::optional<Layout> layout;
    if (r.take('n')) {
        layout = readNumberToken(r, error);
    } else if (r.take('d')) {
        layout = readDateToken(r, error);
    } else if (r.take('t')) {
        layout = readTimeToken(r, error);
    } else if (r.take('p')) {
        layout = readPatternToken(r, error);
    } else if (r.take('s')) {
        layout = readTextToken(r, error);
    } else {
        error = "empieza por N, D, T, P o S";
    }
    if (layout && !r.atEnd()) {
        error = "sobra «" + std::string(r.rest()) + "»";
        return std::nullopt;
    }
    return layout;
}

}  // namespace zev::picture_detail
