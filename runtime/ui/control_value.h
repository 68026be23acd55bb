#pragma once
// How a control shows its variable, and what it makes of what the user typed.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/value.h"
#include "runtime/ui/control_description.h"

namespace zev {

// The value in the shared text form of ControlState::value.
std::string shownValue(const ControlDescription& control, const Value& value);

struct TypedValue {
    bool ok = false;
    Value value;         // what goes into the variable
    std::string shown;   // what the control shows afterwards
    std::string reason;  // why it was refused (Spanish)
};

// `choices` are the values the control accepts when it offers a closed set (drop lists, the
// radios of an option); empty accepts anything. `textVariable` says whether the variable keeps
// text (a pattern's text as typed) or a number (the pattern's digits).
TypedValue readTyped(const ControlDescription& control, std::string_view typed,
                     const std::vector<std::string>& choices, bool textVariable);

}  // namespace zev
