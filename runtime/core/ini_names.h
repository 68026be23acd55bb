#pragma once
// Names of sections, keys and setting groups compare ignoring case, with the same upper-case
// fold as the tables (accented letters fold too: "año" names the same thing as "AÑO").

#include <string>
#include <string_view>

namespace zev {

// The UTF-8 name with every letter the program's fold knows upper-cased; other characters,
// including those outside the Windows-1252 code page, stay as they are.
std::string foldNameCase(std::string_view utf8);

bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zev
