/*
 * Turns key codes into the characters a locator types, and builds the filter expression a filtered
 * locator applies to the typed text.
 */
#include "framework/browse_locator.h"

#include "runtime/core/expression.h"
#include "runtime/core/text.h"
#include "runtime/ui/event.h"

namespace zev {

char typedCharacter(int key) {
    // Codes 32 to 126 and 160 to 255 past kKeyCharacter type that byte; anything else, control
    // codes included, gives 0.
    const int code = key - kKeyCharacter;
    const bool typed = (code >= ' ' && code < 127) || (code >= 160 && code <= 255);
    return typed ? static_cast<char>(code) : '\0';
}

std::string filteredLocatorExpression(const std::string& name, const std::string& typed,
                                      bool floatRight) {
    const bool upper = name.find("UPPER(") != std::string::npos;
    const std::string value = upper ? text::upperUtf8(typed) : typed;
    if (floatRight) {
        return value.empty() ? std::string()
                             : "INSTRING(" + quotedLiteral(value) + "," + name + ",1,1) <> 0";
    }
    // The length counts characters, not UTF-8 bytes: a typed "ÑU" gives SUB(name,1,2).
    const std::size_t length = text::fromUtf8(value).size();
    return "SUB(" + name + ",1," + std::to_string(length) + ") = " + quotedLiteral(value);
}

}  // namespace zev
