// Dates.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/date_time.h"
#include "runtime/core/decimal_digits.h"
#include "runtime/core/picture_kinds.h"
#include "runtime/core/text.h"

namespace zev::picture_detail {
namespace {

// The forms dateForm() looks up.
constexpr std::array<DateForm, 6> kDateForms = {{
    {1, 8, "mm/dd/aa"},
    {2, 10, "mm/dd/aaaa"},
    {4, 18, "mm/dd/aaaa o «May 1, 2026»"},  // the longest: September 30, 2026
    {6, 10, "dd/mm/aaaa"},
    {17, 24, "dd/mm/aaaa o «1 de mayo de 2026»"},
    {18, 35, "dd/mm/aaaa o «viernes, 1 de mayo de 2026»"},
}};

// Indexed by month - 1 when formatting @D4, and searched by name when reading it.
constexpr std::array<std::string_view, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> kSpanishMonths = {
    "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
// Index 0 is domingo; formatting indexes it by weekdayOf's result and reading compares
// indexOfName's index with weekdayOf, so both sides rely on the same order.
constexpr std::array<std::string_view, 7> kSpanishWeekdays = {
    "domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};

std::string_view spanishWeekday(int weekday) {
    return kSpanishWeekdays[static_cast<std::size_t>(weekday)];
}

// The other forms, 6, 17 and 18, put the day first.
bool monthFirst(int form) {
    return form == 1 || form == 2 || form == 4;
}
bool spanishForm(int form) {
    return form == 17 || form == 18;
}

// No padding: the year is written with as many digits as it has.
void appendYear(std::string& out, int year) {
    std::array<char, 8> digits{};
    out.append(digits.data(),
               std::to_chars(digits.data(), digits.data() + digits.size(), year).ptr);
}

// Day 5 writes "5", or "05" with twoDigits; days from 10 up are always two digits.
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
    // Only the first number can lead with a blank: @D6 without twoDigits writes 5 March 2026 as "
    // 5/03/2026".
    appendTwoDigits(out, byMonth ? date.month : date.day, layout.twoDigits ? '0' : ' ');
    out += '/';
    appendTwoDigits(out, byMonth ? date.day : date.month);
    out += '/';
    // @D1 keeps the year's last two digits: 2026 writes "26".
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

}  // namespace

const DateForm* dateForm(int form) {
    const auto found = std::find_if(kDateForms.begin(), kDateForms.end(),
                                    [form](const DateForm& f) { return f.form == form; });
    return found == kDateForms.end() ? nullptr : &*found;
}

std::string formatDate(const Layout& layout, double value) {
    if (value == kNoDate) {
        return blanks(layout);
    }
    // Comparisons with NaN are false, so NaN fails the test and shows number signs.
    if (!(value >= kFirstDay && value <= kLastDay)) {  // also NaN
        return numberSigns(layout);
    }
    const auto day = static_cast<DayNumber>(value);
    // Dereferenced unchecked: the range test above is what keeps the day within the calendar.
    const CivilDate date = *civilDateOf(day);
    std::string out;
    out.reserve(static_cast<std::size_t>(layout.width) + 2);  // + 2 bytes for an accent
    // The day goes through appendTwoDigits with its default '0', so 1 May 2026 writes "May 01,
    // 2026".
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
    // The padding counted characters, not bytes: "1 de mayo de 2026" is 17 characters, so @D17's
    // width 24 added 7 blanks.
    return out;
}

namespace {

// A typed date cut into words: runs of digits and runs of letters.
struct DateWords {
    static constexpr std::size_t kMax = 8;
    std::array<std::string_view, kMax> words{};
    std::array<std::string_view, kMax> separatorBefore{};
    std::size_t count = 0;
};

// Every byte from 0x80 up counts as a letter, so the UTF-8 bytes of "sábado" stay in one word.
bool isLetterByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isDateSeparator(char c) {
    return c == ' ' || c == ',' || c == '/' || c == '-' || c == '.';
}

// Each word keeps the separators before it: "12/05/2026" gives "12", "05", "2026" with "", "/" and
// "/". A digit run followed directly by letters becomes two words with an empty separator between.
// Any other character, or separators with no word after them, makes the text unreadable.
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
    // Exactly two or four digits: "29" gives 2029, "30" gives 1930, and a three-digit year is
    // refused.
    const auto year = wholeNumber<int>(typed);
    if (!year || (typed.size() != 2 && typed.size() != 4)) {
        return std::nullopt;
    }
    if (typed.size() == 4) {
        return year;
    }
    return *year < 30 ? 2000 + *year : 1900 + *year;
}

// Up to two characters; whether that day or month exists is left to dayNumberOf.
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

// Any missing part gives nullopt; weekday stays -1 for readWrittenDate to fill.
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
    // The first number must start the text and the next two follow "/", "-" or "."; mixed
    // separators, as in "5/3.2026", pass.
    if (w.count != 3 || !w.separatorBefore[0].empty() ||
        !isNumericSeparator(w.separatorBefore[1]) || !isNumericSeparator(w.separatorBefore[2])) {
        return std::nullopt;
    }
    // For @D6 the text "5-3-2026" reads day "5" and month 3.
    const std::size_t monthAt = monthFirst(form) ? 0 : 1;
    return typedDate(w.words[1 - monthAt], dayOrMonthOf(w.words[monthAt]), w.words[2]);
}

// "May 1, 2026" for @D4; "[sábado,] 12 de diciembre de 2026" for @D17 and @D18.
std::optional<TypedDate> readWrittenDate(const DateWords& w, int form) {
    // "de" words are dropped anywhere in the Spanish forms, and a weekday is taken only as the
    // first word: "sábado, 12 de diciembre de 2026" leaves "12", "diciembre", "2026" with weekday
    // 6. Separators are not checked here.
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
    // Numeric text is tried first for every form, so the written forms also take "12/12/2026"; the
    // numeric forms never try words.
    if (numeric || (layout.form != 4 && !spanishForm(layout.form))) {
        return numeric;
    }
    return readWrittenDate(*words, layout.form);
}

}  // namespace

PictureInput deformatDate(const Layout& layout, std::string_view typed) {
    // Checks run in order: blank, unreadable, year too early, the @D1 range, a day that does not
    // exist such as 31/02, then a weekday that disagrees.
    const std::string_view s = trimBlanks(typed);
    if (s.empty()) {
        return accepted(kNoDate, blanks(layout));
    }
    const auto date = readTypedDate(layout, s);
    if (!date) {
        return refused("Fecha no reconocida: escríbala como " +
                       std::string(dateForm(layout.form)->hint));
    }
    // No upper check is needed here, since yearOf allows at most four digits.
    if (date->year < 1801) {
        return refused("La fecha ha de estar entre 1801 y 9999");
    }
    // Reached only by a four-digit year, since yearOf maps two digits into 1930..2029:
    // "01/02/1850" under @D1 is refused here.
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
    // The accepted text is the date reformatted, so "5-3-2026" under @D6 without twoDigits shows
    // as " 5/03/2026".
    return accepted(*day, formatDate(layout, *day));
}

}  // namespace zev::picture_detail
