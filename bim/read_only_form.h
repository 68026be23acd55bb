#pragma once
// A form looked at, never changed: no value can be typed or chosen, and no button acts but the
// ones that end the form.

#include <initializer_list>
#include <string_view>

#include "runtime/ui/window.h"

namespace zev {

// Makes every entry, text and drop list of `window` read-only and disables its check boxes,
// options and buttons, except the buttons named in `closing` ("?Aceptar", "?Cancelar").
void showReadOnly(Window& window, std::initializer_list<std::string_view> closing);

}  // namespace zev
