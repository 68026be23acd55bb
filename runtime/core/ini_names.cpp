#include "runtime/core/ini_names.h"

#include <algorithm>

#include "runtime/core/text.h"

namespace zev {
namespace {

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One character: through the code page when it has one there, unchanged otherwise (so two
// different characters outside the code page never fold to the same '?').
std::string foldCharacter(std::string_view character) {
    const std::string cp1252 = text::fromUtf8(character);
    const bool inCodePage = cp1252.size() == 1 && (cp1252[0] != '?' || character == "?");
    if (!inCodePage) {
        return std::string(character);
    }
    return text::toUtf8(std::string(1, text::upper(cp1252[0])));
}

}  // namespace

std::string foldNameCase(std::string_view utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::string_view character = text::firstChars(utf8, 1);
        folded += foldCharacter(character);
        utf8.remove_prefix(character.size());
    }
    return folded;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        return text::equalsIgnoringAsciiCase(a, b);
    }
    return foldNameCase(a) == foldNameCase(b);
}

}  // namespace zev
