#pragma once
// Pictures: the display formats of numbers, dates, times, text and patterns.
//
// Every value shown in a form, a list, a report or an export goes through a Picture, and every
// entry parses typed text back through the same Picture, so a value always reads back the way it
// was shown. Strings are UTF-8; widths count characters.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/core/value.h"

namespace zev {

enum class PictureKind { Text, Number, Date, Time, Pattern };

// What an entry made of typed text.
struct PictureInput {
    bool ok = false;
    std::string reason;  // in Spanish, for the user, when !ok
    double number = 0;   // numbers, day numbers, times, the digits of a pattern
    // The value as the picture shows it. Text: as typed. Patterns: as typed, or the digits placed
    // into the pattern when only digits were typed.
    std::string text;
};

class Picture {
public:
    // Reads a picture token such as "@n20.2", "n_14", "@D6", "@P#.###.###-#P" or "@s30": the
    // leading "@" is optional and letters are case-insensitive. nullopt, with *error filled when
    // given, for a token that is not a picture.
    static std::optional<Picture> parse(std::string_view token, std::string* error = nullptr);

    PictureKind kind() const { return layout_.kind; }
    // Characters of the formatted text. Numbers, dates, times and numeric patterns always format
    // to exactly this many characters; text is cut to it.
    int width() const { return layout_.width; }

    // Numbers, day numbers, times and numeric patterns. A text picture writes the number's plain
    // decimal text. A value the picture cannot show comes out as width() number signs.
    std::string format(double value) const;
    // Text, and text kept in a pattern field as stored. Numeric pictures read the text as a plain
    // number first ("1234.5"; blank is 0).
    std::string format(std::string_view utf8) const;
    // A value of either kind: text through a text picture (or when it is text), else the number.
    std::string format(const Value& value) const;
    // Parses what a user typed. Blank text is 0 (no date, no time) for every picture but text.
    PictureInput deformat(std::string_view typed) const;

    // What parse() read from the token; formatting and parsing go by it.
    struct Layout {
        PictureKind kind = PictureKind::Text;
        int width = 0;
        bool blankWhenZero = false;  // B
        // Numbers.
        bool parentheses = false;  // negatives in ( )
        bool trailingMinus = false;
        char fill = ' ';        // ' ', '0' or '*'
        char grouping = 0;      // ',', '.', '-', ' ', or 0 for none
        char decimalPoint = 0;  // '.', ',', or 0 when the places are implied
        int places = 0;
        // Dates and times.
        int form = 0;            // dates 1, 2, 4, 6, 17, 18; times 1, 4, 8
        bool twoDigits = false;  // the "0" flag of dates
        // Patterns: the characters between the P's.
        std::string pattern;
    };

private:
    explicit Picture(Layout layout) : layout_(std::move(layout)) {}

    Layout layout_;
};

}  // namespace zev
