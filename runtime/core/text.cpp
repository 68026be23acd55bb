/*
 * Converts between Windows-1252 and UTF-8 and works on blank-padded code-page fields. One way goes
 * byte by byte through codePointOf and appendUtf8; the other goes sequence by sequence through
 * decodeUtf8 and byteOf. decodeUtf8 is also the single decoder behind validation, counting and
 * prefix cutting, and both comparisons share paddedCompare with a different byte fold.
 */
#include "runtime/core/text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zev::text {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80u];
    }
    return byte;
}

// Returns -1 when the code page has no byte for the code point.
int byteOf(char32_t cp) {
    // ASCII and 0xA0..0xFF are their own bytes, and anything else is looked up among the 32 table
    // entries. For example U+20AC gives 0x80 and U+0081 gives 0x81, while U+0080 and U+4E2D give
    // -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// Only forms of up to three bytes are written, since the input comes from codePointOf, whose
// largest value is U+2122. For example U+00F1 gives 0xC0|3 = 0xC3, then 0x80|0x31 = 0xB1.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `pos`; returns the code point or -1 for a malformed one, and
// advances `pos` past what it consumed (at least one byte).
long decodeUtf8(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07u;
    } else {
        return -1;
    }
    for (int i = 0; i < extra; ++i) {
        // A byte that is not a continuation is left unconsumed, so E2 41 gives one failure and
        // then 'A' as its own character.
        if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) {
            return -1;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3Fu);
    }
    // kMinimum is indexed by the number of continuation bytes. C0 AF decodes to 0x2F, below 0x80,
    // so it is overlong; F4 90 80 80 decodes to 0x110000, past the Unicode range.
    constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return -1;
    }
    return static_cast<long>(cp);
}

// Both sides are read as if padded with blanks to the longer length, and bytes compare unsigned so
// code-page letters sort above ASCII. Thus "abc" equals "abc   " and "b" sorts before 0xE1.
int paddedCompare(std::string_view a, std::string_view b, char (*fold)(char)) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(fold(i < a.size() ? a[i] : ' '));
        const auto cb = static_cast<unsigned char>(fold(i < b.size() ? b[i] : ' '));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return 0;
}

char identity(char c) {
    return c;
}

}  // namespace

std::string toUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (const char c : cp1252) {
        appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const long cp = decodeUtf8(utf8, pos);
        const int byte = cp < 0 ? -1 : byteOf(static_cast<char32_t>(cp));
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (decodeUtf8(bytes, pos) < 0) {
            return false;
        }
    }
    return true;
}

// Each decode step counts as one character, malformed or not, so the cut always falls on a
// sequence boundary.
std::string_view firstChars(std::string_view utf8, std::size_t maxChars) {
    std::size_t pos = 0;
    for (std::size_t count = 0; count < maxChars && pos < utf8.size(); ++count) {
        decodeUtf8(utf8, pos);
    }
    return utf8.substr(0, pos);
}

std::size_t charCount(std::string_view utf8) {
    std::size_t pos = 0;
    std::size_t count = 0;
    while (pos < utf8.size()) {
        decodeUtf8(utf8, pos);
        ++count;
    }
    return count;
}

std::string upper(std::string_view cp1252) {
    std::string out(cp1252);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return upper(c); });
    return out;
}

std::string upperUtf8(std::string_view utf8) {
    // Characters the code page cannot hold pass through fromUtf8 as '?', so they come back as '?'
    // rather than unchanged.
    return toUtf8(upper(fromUtf8(utf8)));
}

std::string_view clip(std::string_view s) {
    // Only ' ' counts as a blank here, and an all-blank or empty input gives an empty view.
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

std::string_view clipLeft(std::string_view s) {
    const auto start = s.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : s.substr(start);
}

void store(std::span<char> field, std::string_view cp1252) {
    // A longer value is cut at the field's width and a shorter or empty one is filled out with
    // blanks, so nothing lands past the field.
    const std::size_t n = std::min(field.size(), cp1252.size());
    std::copy_n(cp1252.begin(), n, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
}

int compare(std::string_view a, std::string_view b) {
    return paddedCompare(a, b, identity);
}

int compareNoCase(std::string_view a, std::string_view b) {
    return paddedCompare(a, b, [](char c) { return upper(c); });
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only a-z are folded, so ñ and Ñ differ here, unlike in compareNoCase.
        auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace zev::text
