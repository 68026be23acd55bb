#include "runtime/core/picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "runtime/core/date_time.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

using Layout = Picture::Layout;

// Numbers wider than this have no use on a screen or a report line; the bound also keeps the
// formatting buffer on the stack.
constexpr int kMaxNumberWidth = 255;
constexpr int kMaxTextWidth = 65535;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trimBlanks(std::string_view s) {
    return text::clip(text::clipLeft(s));
}

std::string repeated(int count, char c) {
    return std::string(static_cast<std::size_t>(count), c);
}

std::string numberSigns(const Layout& layout) {
    return repeated(layout.width, '#');
}

std::string blanks(const Layout& layout) {
    return repeated(layout.width, ' ');
}

// The next UTF-8 character of `s` from `pos`, moving `pos` past it.
std::string_view nextChar(std::string_view s, std::size_t& pos) {
    const std::string_view c = text::firstChars(s.substr(pos), 1);
    pos += c.size();
    return c;
}

PictureInput accepted(double number, std::string shown) {
    return PictureInput{true, {}, number, std::move(shown)};
}

PictureInput refused(std::string reason) {
    return PictureInput{false, std::move(reason), 0, {}};
}

// Reads a whole string as a number; nullopt unless every character belongs to it.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view s) {
    Number value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// ---------------------------------------------------------------------------------------------
// Decimal digits. Rounding works on the shortest decimal text that reads back as the double, so
// 0.125 and 1.005 round up the way a person expects, not the way their binary values would.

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
    d.pointPos = power + 1;
    return d;
}

// Rounds half away from zero to `places` decimals.
void roundToPlaces(Decimal& d, int places) {
    const int kept = d.pointPos + places;
    if (kept >= d.count) {
        return;
    }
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

// The plain decimal text of a number, no exponent.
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

// A plain number such as "1234.5", "-3" or blank (0), as numeric pictures read stored text.
std::optional<double> plainNumber(std::string_view s) {
    s = trimBlanks(s);
    return s.empty() ? 0.0 : wholeNumber<double>(s);
}

// ---------------------------------------------------------------------------------------------
// Reading a picture token.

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

bool startsPlaces(char c) {
    return c == '.' || c == '`' || c == 'v';
}

// The fill after the sign: '0', '*' or '_' (blanks). False when none is written.
bool readFill(TokenReader& r, Layout& layout) {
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
    if (!fillWritten && layout.grouping == 0) {
        // With decimal commas, commas cannot also group the thousands.
        layout.grouping = layout.decimalPoint == ',' ? '.' : ',';
    }
    if (!checkNumberLayout(layout, error)) {
        return std::nullopt;
    }
    return layout;
}

// The date forms: the width of each, and how an entry asks for it.
struct DateForm {
    int form;
    int width;
    std::string_view hint;
};
constexpr std::array<DateForm, 6> kDateForms = {{
    {1, 8, "mm/dd/aa"},
    {2, 10, "mm/dd/aaaa"},
    {4, 18, "mm/dd/aaaa o «May 1, 2026»"},  // the longest: September 30, 2026
    {6, 10, "dd/mm/aaaa"},
    {17, 24, "dd/mm/aaaa o «1 de mayo de 2026»"},
    {18, 35, "dd/mm/aaaa o «viernes, 1 de mayo de 2026»"},
}};

const DateForm* dateForm(int form) {
    const auto found = std::find_if(kDateForms.begin(), kDateForms.end(),
                                    [form](const DateForm& f) { return f.form == form; });
    return found == kDateForms.end() ? nullptr : &*found;
}

// [0] form [B]
std::optional<Layout> readDateToken(TokenReader& r, std::string& error) {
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

std::optional<Layout> readTextToken(TokenReader& r, std::string& error) {
    Layout layout;
    layout.width = r.number(kMaxTextWidth).value_or(0);
    if (layout.width == 0) {
        error = "falta el número de caracteres (1 a 65535)";
        return std::nullopt;
    }
    return layout;
}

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

// ---------------------------------------------------------------------------------------------
// Numbers.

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

std::string formatNumber(const Layout& layout, double value) {
    auto shown = std::isfinite(value) ? showNumber(layout, value) : std::nullopt;
    return shown ? std::move(*shown) : numberSigns(layout);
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

// ---------------------------------------------------------------------------------------------
// Dates.

constexpr std::array<std::string_view, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> kSpanishMonths = {
    "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
constexpr std::array<std::string_view, 7> kSpanishWeekdays = {
    "domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};

std::string_view spanishWeekday(int weekday) {
    return kSpanishWeekdays[static_cast<std::size_t>(weekday)];
}

bool monthFirst(int form) {
    return form == 1 || form == 2 || form == 4;
}
bool spanishForm(int form) {
    return form == 17 || form == 18;
}

void appendTwoDigits(std::string& out, int value, char leadingZero = '0') {
    out += value < 10 ? leadingZero : static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

void appendYear(std::string& out, int year) {
    std::array<char, 8> digits{};
    out.append(digits.data(),
               std::to_chars(digits.data(), digits.data() + digits.size(), year).ptr);
}

void appendDay(std::string& out, int day, bool twoDigits) {
    if (twoDigits || day >= 10) {
        appendTwoDigits(out, day);
    } else {
        out += static_cast<char>('0' + day);
    }
}

// mm/dd/yy, mm/dd/yyyy or dd/mm/yyyy.
void appendNumericDate(std::string& out, const Layout& layout, const CivilDate& date) {
    const bool byMonth = monthFirst(layout.form);
    appendTwoDigits(out, byMonth ? date.month : date.day, layout.twoDigits ? '0' : ' ');
    out += '/';
    appendTwoDigits(out, byMonth ? date.day : date.month);
    out += '/';
    if (layout.form == 1) {
        appendTwoDigits(out, date.year % 100);
    } else {
        appendYear(out, date.year);
    }
}

// 12 de diciembre de 2026, preceded by the weekday for @D18.
void appendSpanishDate(std::string& out, const Layout& layout, const CivilDate& date,
                       DayNumber day) {
    if (layout.form == 18) {
        out += spanishWeekday(weekdayOf(day));
        out += ", ";
    }
    appendDay(out, date.day, layout.twoDigits);
    out += " de ";
    out += kSpanishMonths[static_cast<std::size_t>(date.month - 1)];
    out += " de ";
    appendYear(out, date.year);
}

std::string formatDate(const Layout& layout, double value) {
    if (value == kNoDate) {
        return blanks(layout);
    }
    if (!(value >= kFirstDay && value <= kLastDay)) {  // also NaN
        return numberSigns(layout);
    }
    const auto day = static_cast<DayNumber>(value);
    const CivilDate date = *civilDateOf(day);
    std::string out;
    out.reserve(static_cast<std::size_t>(layout.width) + 2);  // + 2 bytes for an accent
    if (layout.form == 4) {
        out += kEnglishMonths[static_cast<std::size_t>(date.month - 1)];
        out += ' ';
        appendTwoDigits(out, date.day);
        out += ", ";
        appendYear(out, date.year);
    } else if (spanishForm(layout.form)) {
        appendSpanishDate(out, layout, date, day);
    } else {
        appendNumericDate(out, layout, date);
    }
    // The written forms vary in length; they are left-aligned in the picture's width.
    out.append(static_cast<std::size_t>(layout.width) - text::charCount(out), ' ');
    return out;
}

// A typed date cut into words: runs of digits and runs of letters.
struct DateWords {
    static constexpr std::size_t kMax = 8;
    std::array<std::string_view, kMax> words{};
    std::array<std::string_view, kMax> separatorBefore{};
    std::size_t count = 0;
};

bool isLetterByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isDateSeparator(char c) {
    return c == ' ' || c == ',' || c == '/' || c == '-' || c == '.';
}

std::optional<DateWords> splitDate(std::string_view s) {
    DateWords result;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t separatorStart = pos;
        while (pos < s.size() && isDateSeparator(s[pos])) {
            ++pos;
        }
        const std::size_t wordStart = pos;
        const bool digits = pos < s.size() && isDigit(s[pos]);
        while (pos < s.size() && (digits ? isDigit(s[pos]) : isLetterByte(s[pos]))) {
            ++pos;
        }
        if (pos == wordStart || result.count == DateWords::kMax) {
            return std::nullopt;  // a character no date has, or far too many words
        }
        result.separatorBefore[result.count] = s.substr(separatorStart, wordStart - separatorStart);
        result.words[result.count++] = s.substr(wordStart, pos - wordStart);
    }
    return result;
}

bool sameName(std::string_view a, std::string_view b) {
    return text::upperUtf8(a) == text::upperUtf8(b);
}

template <std::size_t N>
int indexOfName(const std::array<std::string_view, N>& names, std::string_view word) {
    for (std::size_t i = 0; i < N; ++i) {
        if (sameName(names[i], word)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Two-digit years fall within 1930..2029.
std::optional<int> yearOf(std::string_view typed) {
    const auto year = wholeNumber<int>(typed);
    if (!year || (typed.size() != 2 && typed.size() != 4)) {
        return std::nullopt;
    }
    if (typed.size() == 4) {
        return year;
    }
    return *year < 30 ? 2000 + *year : 1900 + *year;
}

std::optional<int> dayOrMonthOf(std::string_view typed) {
    return typed.size() <= 2 ? wholeNumber<int>(typed) : std::nullopt;
}

// A date as typed, before any check of the calendar.
struct TypedDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = -1;  // -1 when no weekday was typed
};

std::optional<TypedDate> typedDate(std::string_view day, std::optional<int> month,
                                   std::string_view year) {
    const auto dayNumber = dayOrMonthOf(day);
    const auto yearNumber = yearOf(year);
    if (!dayNumber || !month || !yearNumber) {
        return std::nullopt;
    }
    return TypedDate{*yearNumber, *month, *dayNumber};
}

// dd/mm/yyyy in the picture's order, with "/", "-" or "." between the numbers.
std::optional<TypedDate> readNumericDate(const DateWords& w, int form) {
    const auto isNumericSeparator = [](std::string_view separator) {
        return separator == "/" || separator == "-" || separator == ".";
    };
    if (w.count != 3 || !w.separatorBefore[0].empty() ||
        !isNumericSeparator(w.separatorBefore[1]) || !isNumericSeparator(w.separatorBefore[2])) {
        return std::nullopt;
    }
    const std::size_t monthAt = monthFirst(form) ? 0 : 1;
    return typedDate(w.words[1 - monthAt], dayOrMonthOf(w.words[monthAt]), w.words[2]);
}

// "May 1, 2026" for @D4; "[sábado,] 12 de diciembre de 2026" for @D17 and @D18.
std::optional<TypedDate> readWrittenDate(const DateWords& w, int form) {
    std::array<std::string_view, DateWords::kMax> words{};
    std::size_t count = 0;
    int weekday = -1;
    for (std::size_t i = 0; i < w.count; ++i) {
        const std::string_view word = w.words[i];
        if (spanishForm(form) && sameName(word, "de")) {
            continue;
        }
        if (spanishForm(form) && i == 0 && indexOfName(kSpanishWeekdays, word) >= 0) {
            weekday = indexOfName(kSpanishWeekdays, word);
            continue;
        }
        words[count++] = word;
    }
    if (count != 3) {
        return std::nullopt;
    }
    const std::size_t monthAt = form == 4 ? 0 : 1;
    const int monthIndex = form == 4 ? indexOfName(kEnglishMonths, words[monthAt])
                                     : indexOfName(kSpanishMonths, words[monthAt]);
    auto date =
        typedDate(words[1 - monthAt],
                  monthIndex < 0 ? std::nullopt : std::optional<int>(monthIndex + 1), words[2]);
    if (date) {
        date->weekday = weekday;
    }
    return date;
}

std::optional<TypedDate> readTypedDate(const Layout& layout, std::string_view s) {
    const auto words = splitDate(s);
    if (!words) {
        return std::nullopt;
    }
    const auto numeric = readNumericDate(*words, layout.form);
    if (numeric || (layout.form != 4 && !spanishForm(layout.form))) {
        return numeric;
    }
    return readWrittenDate(*words, layout.form);
}

PictureInput deformatDate(const Layout& layout, std::string_view typed) {
    const std::string_view s = trimBlanks(typed);
    if (s.empty()) {
        return accepted(kNoDate, blanks(layout));
    }
    const auto date = readTypedDate(layout, s);
    if (!date) {
        return refused("Fecha no reconocida: escríbala como " +
                       std::string(dateForm(layout.form)->hint));
    }
    if (date->year < 1801) {
        return refused("La fecha ha de estar entre 1801 y 9999");
    }
    if (layout.form == 1 && (date->year < 1930 || date->year > 2029)) {  // two-digit years
        return refused("Con años de dos cifras la fecha ha de estar entre 1930 y 2029");
    }
    const auto day = dayNumberOf(date->year, date->month, date->day);
    if (!day) {
        return refused("La fecha «" + std::string(s) + "» no existe");
    }
    if (date->weekday >= 0 && date->weekday != weekdayOf(*day)) {
        return refused("Esa fecha cae en " + std::string(spanishWeekday(weekdayOf(*day))) +
                       ", no en " + std::string(spanishWeekday(date->weekday)));
    }
    return accepted(*day, formatDate(layout, *day));
}

// ---------------------------------------------------------------------------------------------
// Times.

std::string formatTime(const Layout& layout, double value) {
    if (value == kNoTime) {
        return blanks(layout);
    }
    if (!(value >= 1 && value <= kLastTime)) {  // also NaN
        return numberSigns(layout);
    }
    const ClockTime time = *clockTimeOf(static_cast<TimeOfDay>(value));
    std::string out;
    appendTwoDigits(out, time.hour);
    out += ':';
    appendTwoDigits(out, time.minute);
    if (layout.form != 1) {
        out += ':';
        appendTwoDigits(out, time.second);
    }
    return out;
}

// h:mm or h:mm:ss; minutes and seconds with two digits.
std::optional<ClockTime> readClock(std::string_view s) {
    std::array<int, 3> parts{};
    std::size_t count = 0;
    for (std::size_t start = 0; start <= s.size();) {
        const std::size_t colon = std::min(s.find(':', start), s.size());
        const std::string_view part = s.substr(start, colon - start);
        const bool rightLength = count == 0 ? part.size() <= 2 : part.size() == 2;
        const auto number = rightLength ? wholeNumber<int>(part) : std::nullopt;
        if (!number || count == parts.size()) {
            return std::nullopt;
        }
        parts[count++] = *number;
        start = colon + 1;
    }
    if (count < 2) {
        return std::nullopt;
    }
    return ClockTime{parts[0], parts[1], parts[2], 0};
}

PictureInput deformatTime(const Layout& layout, std::string_view typed) {
    const std::string_view s = trimBlanks(typed);
    if (s.empty()) {
        return accepted(kNoTime, blanks(layout));
    }
    const auto clock = readClock(s);
    if (!clock) {
        return refused(layout.form == 1 ? "Hora no reconocida: escríbala como hh:mm"
                                        : "Hora no reconocida: escríbala como hh:mm:ss");
    }
    const auto time = timeOf(clock->hour, clock->minute, clock->second);
    if (!time) {
        return refused("La hora «" + std::string(s) + "» no existe");
    }
    return accepted(*time, formatTime(layout, *time));
}

// ---------------------------------------------------------------------------------------------
// Patterns.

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

}  // namespace

std::optional<Picture> Picture::parse(std::string_view token, std::string* error) {
    std::string why;
    auto layout = readLayout(token, why);
    if (!layout) {
        if (error != nullptr) {
            *error = "Formato no válido «" + std::string(token) + "»: " + why;
        }
        return std::nullopt;
    }
    return Picture(std::move(*layout));
}

std::string Picture::format(double value) const {
    switch (layout_.kind) {
        case PictureKind::Number:
            return formatNumber(layout_, value);
        case PictureKind::Date:
            return formatDate(layout_, value);
        case PictureKind::Time:
            return formatTime(layout_, value);
        case PictureKind::Pattern:
            return formatPattern(layout_, value);
        case PictureKind::Text:
            break;
    }
    return std::string(text::firstChars(plainText(value), static_cast<std::size_t>(width())));
}

std::string Picture::format(std::string_view utf8) const {
    if (layout_.kind == PictureKind::Text || layout_.kind == PictureKind::Pattern) {
        return std::string(text::firstChars(utf8, static_cast<std::size_t>(width())));
    }
    const auto number = plainNumber(utf8);
    return number ? format(*number) : numberSigns(layout_);
}

PictureInput Picture::deformat(std::string_view typed) const {
    switch (layout_.kind) {
        case PictureKind::Number:
            return deformatNumber(layout_, typed);
        case PictureKind::Date:
            return deformatDate(layout_, typed);
        case PictureKind::Time:
            return deformatTime(layout_, typed);
        case PictureKind::Pattern:
            return deformatPattern(layout_, typed);
        case PictureKind::Text:
            break;
    }
    return accepted(0, std::string(typed));
}

}  // namespace zev
