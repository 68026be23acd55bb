#include "runtime/tables/case_folding_collation.h"

#include <string>

#include "runtime/core/text.h"
#include "runtime/tables/sqlite_api.h"

namespace zev::sqlite {
namespace {

bool isAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

int sign(int n) {
    return (n > 0) - (n < 0);
}

int compareInWindows1252(std::string_view a, std::string_view b) {
    return sign(text::compareNoCase(text::fromUtf8(a), text::fromUtf8(b)));
}

int collate(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return compareFolded({static_cast<const char*>(a), static_cast<std::size_t>(sizeA)},
                         {static_cast<const char*>(b), static_cast<std::size_t>(sizeB)});
}

}  // namespace

int compareFolded(std::string_view a, std::string_view b) {
    // Most key text is ASCII: fold it in place and convert only from the first other character
    // (an ASCII prefix ends on a character boundary, so the rest is valid UTF-8 on its own).
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i < common && isAscii(a[i]) && isAscii(b[i]); ++i) {
        const char upperA = text::upper(a[i]);
        const char upperB = text::upper(b[i]);
        if (upperA != upperB) {
            return upperA < upperB ? -1 : 1;
        }
    }
    return compareInWindows1252(a.substr(i), b.substr(i));
}

int registerCaseFoldingCollation(sqlite3* db) {
    const std::string name(kCaseFoldingCollation);
    return sqlite3_create_collation_v2(db, name.c_str(), SQLITE_UTF8, nullptr, collate, nullptr);
}

}  // namespace zev::sqlite
