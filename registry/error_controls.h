#pragma once
// Where a validating form takes the person for a row they chose in its error list: each code
// its checks raise names the control that holds the missing datum, or, for a check of a table
// the form lists (the company's bank accounts, its financial statements, its BIM data), the list
// that shows that table, so its tab comes into view. Each form writes its own table of these.

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/ui/window.h"

namespace zev {

struct ErrorControl {
    std::uint16_t code;
    std::string_view control;  // the control's name in the form's window: "?EMP:RUT"
};

// Brings the tab holding the control that `code` names into view and gives the control the
// focus. false, the focus left where it was, when `controls` names none for the code or the
// window has no control of that name. On the window's thread.
bool goToErrorControl(Window& window, std::span<const ErrorControl> controls, std::uint16_t code);

}  // namespace zev
