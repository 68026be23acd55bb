/*
 * Unit tests for the Windows-1252 text helpers. They check lossless round trips through UTF-8, '?'
 * for what the code page cannot hold, strict UTF-8 validation, upper case that keeps accents,
 * fixed-field storing, blank-padded comparison and character counting. The hex escapes spell the
 * exact code-page bytes each call must produce.
 */
#include "runtime/core/text.h"

#include <gtest/gtest.h>

#include <array>

namespace zev::text {
namespace {

TEST(Text, Utf8RoundTripKeepsEveryByte) {
    std::string all;
    // Covers bytes 1 to 255. This includes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which survive only
    // because they travel as the C1 control of the same value.
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(fromUtf8(toUtf8(all)), all);
}

TEST(Text, ConvertsSpanishLettersAndCodePageSymbols) {
    struct Case {
        std::string utf8;
        std::string cp1252;
    };
    // Literals are split after a hex escape because a following hex digit such as a or d would
    // otherwise be read as part of the escape.
    const Case cases[] = {
        {"Peña",
         "Pe\xF1"
         "a"},
        {"Versión", "Versi\xF3n"},
        {"€ – “x”", "\x80 \x96 \x93x\x94"},
        {"Ñandú",
         "\xD1"
         "and\xFA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromUtf8(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(toUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Text, UnmappableAndMalformedUtf8BecomeQuestionMarks) {
    // Each malformed or unmappable sequence yields a single '?' however many bytes it spans, so
    // the three-byte CJK sequence and the four-byte emoji each shrink to one byte.
    EXPECT_EQ(fromUtf8("a\xE4\xB8\xAD"
                       "b"),
              "a?b");                                // a CJK character
    EXPECT_EQ(fromUtf8("a\xC3"), "a?");              // truncated sequence
    EXPECT_EQ(fromUtf8("\xC0\xAF"), "?");            // overlong encoding
    EXPECT_EQ(fromUtf8("\xED\xA0\x80"), "?");        // surrogate
    EXPECT_EQ(fromUtf8("\xF0\x9F\x98\x80!"), "?!");  // emoji outside the code page
}

TEST(Text, RecognisesWellFormedUtf8) {
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8("Peña € \xF0\x9F\x98\x80"));
    EXPECT_FALSE(
        isValidUtf8("Pe\xF1"
                    "a"));                          // Windows-1252, not UTF-8
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    EXPECT_FALSE(isValidUtf8("a\xE2\x82"));         // cut short
}

// ß, µ and ÷ have no upper-case byte and stay as they are, while ÿ goes up to Ÿ at 0x9F.
TEST(Text, UpperKeepsAccents) {
    EXPECT_EQ(upper(fromUtf8("peña áéíóú üç ÿ š œ ž ß µ ÷")),
              fromUtf8("PEÑA ÁÉÍÓÚ ÜÇ Ÿ Š Œ Ž ß µ ÷"));
    EXPECT_EQ(upperUtf8("años"), "AÑOS");
}

TEST(Text, StoreClipsAtWidthAndPads) {
    std::array<char, 6> field{};
    const std::array<char, 2> guard{'#', '#'};
    struct Case {
        std::string value;
        std::string stored;
    };
    const Case cases[] = {
        {"ab", "ab    "}, {"abcdef", "abcdef"}, {"abcdefgh", "abcdef"}, {"", "      "}};
    for (const auto& c : cases) {
        std::array<char, 8> buffer{};
        // Two '#' guard bytes after the six-byte field catch any write past its end.
        std::copy(guard.begin(), guard.end(), buffer.begin() + 6);
        store(std::span<char>(buffer.data(), 6), c.value);
        EXPECT_EQ(std::string(buffer.data(), 6), c.stored);
        EXPECT_EQ(buffer[6], '#') << "wrote past the field for " << c.value;
        EXPECT_EQ(buffer[7], '#');
    }
    (void)field;
}

TEST(Text, CompareIgnoresTrailingBlanksOnly) {
    struct Case {
        std::string a;
        std::string b;
        int expected;
        int expectedNoCase;
    };
    // Expected signs belong to compare(a, b), and the loop also checks that the swapped call gives
    // the opposite sign. In the last case both sides pad to blanks, so empty equals all blanks.
    const Case cases[] = {
        {"abc", "abc   ", 0, 0},
        {" abc", "abc", -1, -1},
        {"abc", "ABC", 1, 0},
        {"abc", "abc\x01", 1, 1},  // a control character sorts below the padding blank
        {fromUtf8("peña"), fromUtf8("PEÑA"), 1, 0},
        {"b", fromUtf8("á"), -1, -1},  // byte order of the code page
        {"", "   ", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compare(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
        EXPECT_EQ(compareNoCase(c.a, c.b), c.expectedNoCase) << c.a << " vs " << c.b;
    }
}

TEST(Text, ClipAndCharacterCounting) {
    EXPECT_EQ(clip("  a b  "), "  a b");
    EXPECT_EQ(clipLeft("  a b  "), "a b  ");
    EXPECT_EQ(clip("    "), "");
    // á takes two UTF-8 bytes, so sábado is 7 bytes but 6 characters, and its first two characters
    // are 3 bytes.
    EXPECT_EQ(charCount("sábado"), 6u);
    EXPECT_EQ(firstChars("sábado", 2), "sá");
    EXPECT_EQ(firstChars("ab", 10), "ab");
}

}  // namespace
}  // namespace zev::text
