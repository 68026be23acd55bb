/*
 * Checks the Picture type in both directions. parse turns a token such as @n10.2 into a kind and a
 * display width, or refuses it with an error that quotes the token. format renders a number or a
 * string as the picture's text, and deformat reads typed text back into a number plus the text the
 * picture shows for it. For every kind but Text, the formatted text must be exactly width
 * characters long. Rows marked readsBack send the formatted text straight back through deformat,
 * so a mismatch in either direction fails the same row.
 */
#include "runtime/core/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/date_time.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

// Dereferences the optional from dayNumberOf directly, so callers pass only dates that exist;
// every call here does.
double day(int year, int month, int dayOfMonth) {
    return *dayNumberOf(year, month, dayOfMonth);
}
// Hundredths default to zero, so clock(9, 5, 0) is the same value that a typed 9:05 reads back to.
double clock(int hour, int minute, int second, int hundredths = 0) {
    return *timeOf(hour, minute, second, hundredths);
}
std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// A refused token is reported as a test failure carrying the parser's message. The one-character
// text picture @s1 is returned in its place, so the calling loop keeps running and still reports
// its other cases.
Picture picture(std::string_view token) {
    std::string error;
    const auto p = Picture::parse(token, &error);
    EXPECT_TRUE(p.has_value()) << error;
    return p.value_or(*Picture::parse("@s1"));
}

TEST(PictureTokens, KindAndWidth) {
    struct Case {
        const char* token;
        PictureKind kind;
        int width;
    };
    // Widths count shown characters: @n(20.2) is 20 including the parentheses, and a pattern
    // counts its # slots and literals. A date is as wide as its longest text, so @D4 is 18 for
    // "September 30, 2026" and @D18 is 35 for "miércoles, 30 de septiembre de 2026". Lowercase
    // letters and a missing @ are accepted, and a leading 0 or a trailing b leaves the width
    // unchanged.
    const Case cases[] = {
        {"@N9", PictureKind::Number, 9},
        {"n_14", PictureKind::Number, 14},
        {"@n(20.2)", PictureKind::Number, 20},
        {"@n-15.`2", PictureKind::Number, 15},
        {"@N09v2-B", PictureKind::Number, 9},
        {"@D6", PictureKind::Date, 10},
        {"d1", PictureKind::Date, 8},
        {"@D04", PictureKind::Date, 18},
        {"@d17b", PictureKind::Date, 24},
        {"@D18", PictureKind::Date, 35},
        {"@T1", PictureKind::Time, 5},
        {"@t8b", PictureKind::Time, 8},
        {"@P#.###.###-#P", PictureKind::Pattern, 11},
        {"p## ###### ####p", PictureKind::Pattern, 14},
        {"@PNº ###P", PictureKind::Pattern, 6},  // widths count characters, not bytes
        {"@s30", PictureKind::Text, 30},
        {"S255", PictureKind::Text, 255},
    };
    for (const auto& c : cases) {
        const Picture p = picture(c.token);
        EXPECT_EQ(p.kind(), c.kind) << c.token;
        EXPECT_EQ(p.width(), c.width) << c.token;
    }
}

// Each token must be refused and must also appear in the error text. The list covers empty and
// bare tokens, unknown kinds, unbalanced parentheses, misplaced signs and points, width and place
// pairs such as @n3.2, widths out of range (@n256, @s0, @s70000), stray blanks, unknown date and
// time numbers, and patterns without # slots or without a closing P.
TEST(PictureTokens, RefusesWhatIsNotAPicture) {
    const char* const tokens[] = {
        "",     "@",     "@X9",  "@n",      "@n0",     "@n(9",   "@n9)", "@n-9-", "@n9.2x",
        "@n9.", "@n3.2", "@n1-", "@n(4.2)", "@n15..2", "@n256",  "@n9 ", " @n9",  "@D3",
        "@D6x", "@D",    "@T2",  "@T1:",    "@P###",   "@PabcP", "@PP",  "@s0",   "@s70000",
    };
    for (const char* token : tokens) {
        std::string error;
        EXPECT_FALSE(Picture::parse(token, &error).has_value()) << token;
        EXPECT_NE(error.find(token), std::string::npos) << token << ": " << error;
    }
}

// Every row formats a value; rows marked readsBack also type the text back and get the value.
TEST(PictureFormat, Values) {
    // NaN has no digits to show, so its row expects the whole width filled with #, as for a value
    // too large to fit.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* picture;
        double value;
        std::string text;
        bool readsBack;
    };
    // A number that cannot fit a number picture is not cut: the whole field becomes #, as with
    // -4550000 under @N9, where the sign would need a tenth character. The rounding rows matter
    // because 1.005 and 2.675 are stored as doubles slightly below those decimals, so rounding the
    // binary value would give 1.00 and 2.67. The v2 forms keep two implied places without printing
    // a point: 12.5 under @n08v2 becomes 1250, zero-padded to 00001250, and 12.345 under @n_06v2
    // becomes 1235.
    const Case cases[] = {
        // The table of number pictures.
        {"@N9", 4550000, "4,550,000", true},
        {"@N_9", 4550000, "  4550000", true},
        {"@N09", 45, "000000045", true},
        {"@n_05", 3, "    3", true},
        {"@n_09", 12345678, " 12345678", true},
        {"@n_14", 211234560018, "  211234560018", true},
        {"@n_10b", 0, blanks(10), true},
        {"@n20.2", 1234567.5, "        1,234,567.50", true},
        {"@n(20.2)", -1234.5, "          (1,234.50)", true},
        {"@n-15.`2", -1234.5, "      -1.234,50", true},
        {"@n-14", 75, "            75", true},
        // Rounding half away from zero on the decimal value.
        {"@n10.2", 0.125, "      0.13", false},
        {"@n10.2", 1.005, "      1.01", false},
        {"@n10.2", 2.675, "      2.68", false},
        {"@n10.2", -0.125, "     -0.13", false},
        {"@n6", 999.5, " 1,000", false},
        {"@n10.2", 9.995, "     10.00", false},
        {"@n10.2", -0.004, "      0.00", false},  // no minus on a value shown as zero
        {"@n10.2b", 0.004, blanks(10), false},
        {"@n_5", 0, "    0", true},
        {"@n8.2", 0.5, "    0.50", true},
        // Values that do not fit.
        {"@N9", -4550000, "#########", false},
        {"@n_5", 123456, "#####", false},
        {"@n_5", 1e300, "#####", false},
        {"@n8.2", nan, "########", false},
        {"@n(9.2)", -99999.5, "#########", false},
        // Signs, fills, grouping and places.
        {"@n(10.2)", 1234.5, " 1,234.50 ", true},
        {"@n_10.2-", -5, "     5.00-", true},
        {"@n_10.2-", 5, "     5.00 ", true},
        {"@n06", -45, "-00045", true},
        {"@n(07)", -45, "(00045)", true},
        {"@n*8.2", 12.5, "***12.50", true},
        {"@n*8.2", -12.5, "**-12.50", true},
        {"@n12-.2", -1234567, "############", false},  // needs 13 characters
        {"@n13-.2", -1234567, "-1-234-567.00", true},
        {"@n_12_.2", 1234567, "1 234 567.00", true},
        {"@n12`2", 1234.5, "    1.234,50", true},  // comma decimals group with periods
        {"@n_06v2", 12.345, "  1235", false},
        {"@n08v2", 12.5, "00001250", true},
        {"@n_10b", 7, "         7", true},
        // Dates.
        {"@D6", day(2026, 12, 12), "12/12/2026", true},
        {"@D6", day(2026, 5, 1), " 1/05/2026", true},
        {"@D06", day(2026, 5, 1), "01/05/2026", true},
        {"@D1", day(2026, 5, 1), " 5/01/26", true},
        {"@D01", day(1999, 5, 1), "05/01/99", true},
        {"@D2", day(1801, 1, 1), " 1/01/1801", true},
        {"@D2", day(9999, 12, 31), "12/31/9999", true},
        {"@D4", day(2026, 5, 1), "May 01, 2026      ", true},
        {"@D4", day(2026, 9, 30), "September 30, 2026", true},
        {"@D17", day(2026, 12, 12), "12 de diciembre de 2026 ", true},
        {"@D17", day(2026, 5, 1), "1 de mayo de 2026       ", true},
        {"@D017", day(2026, 5, 1), "01 de mayo de 2026      ", true},
        {"@D18", day(2026, 12, 12), "sábado, 12 de diciembre de 2026    ", true},
        {"@D18", day(2026, 9, 30), "miércoles, 30 de septiembre de 2026", true},
        {"@D6", kNoDate, blanks(10), true},
        {"@D18B", kNoDate, blanks(35), true},
        {"@D6", 3, "##########", false},
        {"@D6", kLastDay + 1, "##########", false},
        // Times.
        {"@T1", clock(9, 5, 0), "09:05", true},
        {"@T4", clock(13, 45, 30), "13:45:30", true},
        {"@T8", clock(23, 59, 59, 99), "23:59:59", false},  // hundredths are not shown
        {"@T4", clock(0, 0, 0), "00:00:00", true},
        {"@T1", kNoTime, blanks(5), true},
        {"@T4B", kNoTime, blanks(8), true},
        {"@T1", kLastTime + 1, "#####", false},
        // Patterns.
        {"@P#.###.###-#P", 1234567, "  123.456-7", true},
        {"@P#.###.###-#P", 12345678, "1.234.567-8", true},
        {"@P############P", 211234560018, "211234560018", true},
        {"@P## ###### ####P", 1234, "          1234", true},
        {"@P##.###.###-#P", 0, blanks(12), false},  // typed back: empty text
        {"@P###P", 1234, "###", false},
        {"@P###P", -1, "###", false},
        // A text picture writes the number's plain text.
        {"@s10", 1234.5, "1234.5", false},
        {"@s3", 1e20, "100", false},
    };
    for (const auto& c : cases) {
        const Picture p = picture(c.picture);
        const std::string shown = p.format(c.value);
        EXPECT_EQ(shown, c.text) << c.picture << " " << c.value;
        // Text pictures show the number's plain text without padding, so @s10 shows 1234.5 as six
        // characters, and only the other kinds are held to their width.
        if (p.kind() != PictureKind::Text) {
            // charCount counts characters, so accented letters in date names such as sábado count
            // once.
            EXPECT_EQ(text::charCount(shown), static_cast<std::size_t>(p.width())) << c.picture;
        }
        // The read-back must give the very same double, compared without tolerance, and reproduce
        // the shown text exactly. Rows whose display loses part of the value, such as the rounded
        // ones and the one with hundredths of a second, are therefore not read back.
        if (c.readsBack) {
            const PictureInput in = p.deformat(c.text);
            EXPECT_TRUE(in.ok) << c.picture << " «" << c.text << "»: " << in.reason;
            EXPECT_EQ(in.number, c.value) << c.picture << " «" << c.text << "»";
            EXPECT_EQ(in.text, c.text) << c.picture;
        }
    }
}

// Formatting a string reads it as the picture's kind first. Number pictures parse it, allowing
// blanks around the number and treating empty text as 0, while an unreadable "12abc" fills the
// width with #. Date pictures take the text as a day number, so "82529" shows as 12/12/2026. Text
// and pattern pictures cut by characters, so "España y más" under @s5 keeps the ñ as one of five.
// An empty text under a pattern stays empty rather than blank-padded.
TEST(PictureFormat, Texts) {
    struct Case {
        const char* picture;
        std::string_view value;
        std::string_view text;
    };
    const Case cases[] = {
        {"@s5", "España y más", "Españ"},
        {"@s20", "abc", "abc"},
        {"@s3", "", ""},
        {"@P##.###.###-#P", "12.345.678-9", "12.345.678-9"},
        {"@P###P", "12345", "123"},
        {"@n10.2", "1234.5", "  1,234.50"},
        {"@n10.2", " -3 ", "     -3.00"},
        {"@n_5", "", "    0"},
        {"@n10.2", "12abc", "##########"},
        {"@D6", "82529", "12/12/2026"},
        {"@D6", "  ", "          "},
        {"@P#.###.###-#P", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(picture(c.picture).format(c.value), c.text)
            << c.picture << " «" << c.value << "»";
    }
}

// Typed text that is accepted: the value, and how the picture shows it afterwards.
TEST(PictureDeformat, Accepts) {
    // number is the value deformat returns; shown is in.text, the text the picture displays for
    // that value after reading.
    struct Case {
        const char* picture;
        std::string_view typed;
        double number;
        std::string shown;
    };
    // Numbers take a minus in front or behind, or parentheses, and -0 shows without a sign. A
    // typed 1.005 is rounded to 1.01 as it is read, and group separators may be typed as blanks.
    // Dates accept /, - or ., and two-digit years split at 30: 1/1/29 is 2029 and 1/1/30 is 1930.
    // Word dates accept month and weekday names in any case, and slash forms as well. A pattern
    // takes bare digits filled from the right, so 1234567 in #.###.###-# shows as "  123.456-7".
    const Case cases[] = {
        {"@n20.2", "-1234.5", -1234.5, "           -1,234.50"},
        {"@n20.2", "1234.5-", -1234.5, "           -1,234.50"},
        {"@n20.2", "(1234.5)", -1234.5, "           -1,234.50"},
        {"@n20.2", "  ", 0, "                0.00"},
        {"@n20.2", "-0", 0, "                0.00"},
        {"@n10.2", "1.005", 1.01, "      1.01"},
        {"@N9", "4 550 000", 4550000, "4,550,000"},
        {"@n_12_.2", "1 234 567.5", 1234567.5, "1 234 567.50"},
        {"@n13-.2", "-1-234.5", -1234.5, "    -1-234.50"},
        {"@n_06v2", "1235", 12.35, "  1235"},
        {"@n_10b", "", 0, blanks(10)},
        {"@D6", "12/12/2026", day(2026, 12, 12), "12/12/2026"},
        {"@D6", "1-5-26", day(2026, 5, 1), " 1/05/2026"},
        {"@D6", "1.5.2026", day(2026, 5, 1), " 1/05/2026"},
        {"@D6", "1/1/29", day(2029, 1, 1), " 1/01/2029"},
        {"@D6", "1/1/30", day(1930, 1, 1), " 1/01/1930"},
        {"@D6", "29/02/2024", day(2024, 2, 29), "29/02/2024"},
        {"@D1", "12/31/99", day(1999, 12, 31), "12/31/99"},
        {"@D2", "2/28/00", day(2000, 2, 28), " 2/28/2000"},
        {"@D4", "may 1, 2026", day(2026, 5, 1), "May 01, 2026      "},
        {"@D4", "12/25/2026", day(2026, 12, 25), "December 25, 2026 "},
        {"@D17", "12 de DICIEMBRE de 2026", day(2026, 12, 12), "12 de diciembre de 2026 "},
        {"@D17", "12/12/26", day(2026, 12, 12), "12 de diciembre de 2026 "},
        {"@D18", "Sábado, 12 de diciembre de 2026", day(2026, 12, 12),
         "sábado, 12 de diciembre de 2026    "},
        {"@D18", "MIÉRCOLES, 30 de septiembre de 2026", day(2026, 9, 30),
         "miércoles, 30 de septiembre de 2026"},
        {"@D6", "", kNoDate, blanks(10)},
        {"@T1", "9:05", clock(9, 5, 0), "09:05"},
        {"@T4", "7:30", clock(7, 30, 0), "07:30:00"},
        {"@T8", " 23:59:59 ", clock(23, 59, 59), "23:59:59"},
        {"@T1", "", kNoTime, blanks(5)},
        {"@P#.###.###-#P", "12345678", 12345678, "1.234.567-8"},
        {"@P#.###.###-#P", "1234567", 1234567, "  123.456-7"},
        {"@P##.###.###-#P", "12.345.678-9", 123456789, "12.345.678-9"},
        {"@P############P", "000123456789", 123456789, "000123456789"},
        {"@P#.###.###-#P", "", 0, ""},
        {"@s10", "  hola ", 0, "  hola "},
    };
    for (const auto& c : cases) {
        const PictureInput in = picture(c.picture).deformat(c.typed);
        EXPECT_TRUE(in.ok) << c.picture << " «" << c.typed << "»: " << in.reason;
        EXPECT_EQ(in.number, c.number) << c.picture << " «" << c.typed << "»";
        EXPECT_EQ(in.text, c.shown) << c.picture << " «" << c.typed << "»";
    }
}

// Typed text that is refused, and a part of the reason the user reads.
TEST(PictureDeformat, Refuses) {
    // reason is only a fragment matched with find, so the rest of the user's message may change
    // without breaking a row.
    struct Case {
        const char* picture;
        std::string_view typed;
        std::string_view reason;
    };
    // Pattern positions count from 1. In "12-345.678-9" the third character is - where
    // ##.###.###-# wants a point, and the short "12.345" stops at position 7, where the next point
    // belongs. A weekday name is checked against the date: 12/12/2026 falls on a Saturday, so
    // lunes is refused. Under @D1, four-digit years outside 1930 to 2029 are refused. Exponent
    // forms such as 1e5 are not numbers, and a time needs two-digit minutes and seconds with no
    // suffix.
    const Case cases[] = {
        {"@n10.2", "12a", "No es un número"},
        {"@n10.2", "1.2.3", "No es un número"},
        {"@n10.2", "-", "No es un número"},
        {"@n-15.`2", "1,234,5", "No es un número"},
        {"@n_5", "1.5", "no admite decimales"},
        {"@n_5", "123456", "no cabe en 5 posiciones"},
        {"@N9", "-4550000", "no cabe"},
        {"@n_20", "1e5", "No es un número"},
        {"@D6", "29/02/2023", "no existe"},
        {"@D6", "31/04/2026", "no existe"},
        {"@D2", "13/01/2026", "no existe"},
        {"@D6", "00/01/2026", "no existe"},
        {"@D6", "1/1/1800", "entre 1801 y 9999"},
        {"@D6", "12/12/202", "escríbala como dd/mm/aaaa"},
        {"@D6", "12 12 2026", "escríbala como dd/mm/aaaa"},
        {"@D6", "12/12", "escríbala como dd/mm/aaaa"},
        {"@D6", "123/1/2026", "escríbala como dd/mm/aaaa"},
        {"@D6", "12 de diciembre de 2026", "escríbala como dd/mm/aaaa"},
        {"@D1", "1/2/3/4", "escríbala como mm/dd/aa"},
        {"@D1", "12/31/1929", "entre 1930 y 2029"},
        {"@D6", "/1/5/2026", "escríbala como dd/mm/aaaa"},
        {"@D4", "Foo 1, 2026", "escríbala como mm/dd/aaaa"},
        {"@D17", "31 de febrero de 2026", "no existe"},
        {"@D18", "lunes, 12 de diciembre de 2026", "cae en sábado, no en lunes"},
        {"@T1", "24:00", "no existe"},
        {"@T4", "10:60", "no existe"},
        {"@T1", "10:5", "escríbala como hh:mm"},
        {"@T4", "10", "escríbala como hh:mm:ss"},
        {"@T4", "1:02:03:04", "escríbala como hh:mm:ss"},
        {"@T1", "10:30pm", "escríbala como hh:mm"},
        {"@P#.###.###-#P", "1.234.56x-8", "cifra en la posición 9"},
        {"@P##.###.###-#P", "12-345.678-9", "«.» en la posición 3"},
        {"@P##.###.###-#P", "12.345", "«.» en la posición 7"},
        {"@P###P", "1234", "Sobran caracteres a partir de la posición 4"},
        {"@P###P", "1 3", "cifra en la posición 2"},
    };
    for (const auto& c : cases) {
        const PictureInput in = picture(c.picture).deformat(c.typed);
        EXPECT_FALSE(in.ok) << c.picture << " «" << c.typed << "»";
        EXPECT_NE(in.reason.find(c.reason), std::string::npos)
            << c.picture << " «" << c.typed << "»: " << in.reason;
    }
}

}  // namespace
}  // namespace zev
