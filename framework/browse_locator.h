#pragma once
// The locators of a list: typing finds a record along the current order.
//
// Step, incremental and entry locators place the typed text in the order's free key component
// and show the list from the first record at or after it. The filtered locator narrows the list
// instead, to the records whose free component starts with (or, floating right, contains) the
// typed text.

#include <string>

namespace zev {

enum class LocatorKind { Step, Entry, Incremental, Filtered };

struct BrowseLocator {
    LocatorKind kind = LocatorKind::Step;
    int control = 0;          // the entry control the entry and filtered kinds read
    bool noCase = true;       // the typed text is upper-cased for a key that ignores case
    bool floatRight = false;  // filtered: match anywhere, not only at the start
    std::string shadow;       // what was typed so far (incremental and filtered), 40 at most
};

// The character a key code types for a locator (Windows-1252, control codes aside; see
// kKeyCharacter), or 0 for a key that types none.
char typedCharacter(int key);

// The filter a filtered locator sets for the typed text: `name` is the view field its free
// component is bound to (already wrapped in UPPER when it ignores case). Empty text when the
// locator floats right and nothing is typed.
std::string filteredLocatorExpression(const std::string& name, const std::string& typed,
                                      bool floatRight);

}  // namespace zev
