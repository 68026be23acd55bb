#pragma once
// Text of the tables: fixed fields of Windows-1252 bytes, blank padded.
//
// Everywhere else the program's strings are UTF-8; conversion happens only at the edge of a
// record field (see record.h), an INI file or a message. Comparisons here follow the tables:
// byte order of Windows-1252 with trailing blanks ignored.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zev::text {

// UTF-8 for a Windows-1252 string. Bytes the code page leaves undefined map to the C1 control
// characters of the same value, so every byte survives a round trip.
std::string toUtf8(std::string_view cp1252);

// Windows-1252 for a UTF-8 string. A character the code page cannot hold, or a malformed UTF-8
// sequence, becomes '?'.
std::string fromUtf8(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The first `maxChars` characters of a UTF-8 string (never splits a character).
std::string_view firstChars(std::string_view utf8, std::size_t maxChars);
std::size_t charCount(std::string_view utf8);

namespace detail {

constexpr char upperOf(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<char>(c - 0x20);
    }
    switch (c) {
        case 0x9A:  // s caron
        case 0x9C:  // oe
        case 0x9E:  // z caron
            return static_cast<char>(c - 0x10);
        case 0xFF:  // y diaeresis
            return static_cast<char>(0x9F);
        default:
            return static_cast<char>(c);
    }
}

// Every comparison of a key folds each byte, so the fold is one table look-up.
struct UpperTable {
    char map[256];
    constexpr UpperTable() : map{} {
        for (int c = 0; c < 256; ++c) {
            map[c] = upperOf(static_cast<unsigned char>(c));
        }
    }
};
inline constexpr UpperTable kUpperTable{};

}  // namespace detail

// Upper case of a Windows-1252 letter; accents are kept (á -> Á, ñ -> Ñ, š -> Š, ÿ -> Ÿ).
inline char upper(char cp1252) {
    return detail::kUpperTable.map[static_cast<unsigned char>(cp1252)];
}
std::string upper(std::string_view cp1252);
// The same fold applied to UTF-8 text, for callers that hold UTF-8.
std::string upperUtf8(std::string_view utf8);

// The text without its trailing blanks.
std::string_view clip(std::string_view s);
// The text without its leading blanks.
std::string_view clipLeft(std::string_view s);

// Writes `cp1252` into a fixed field: cut at the field's width, padded with blanks.
void store(std::span<char> field, std::string_view cp1252);

// Three-way comparisons as if both sides were padded with blanks to the same length.
int compare(std::string_view a, std::string_view b);
int compareNoCase(std::string_view a, std::string_view b);
inline bool equal(std::string_view a, std::string_view b) {
    return compare(a, b) == 0;
}

// ASCII-only case-insensitive equality, for names of sections, keys and fields.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace zev::text
