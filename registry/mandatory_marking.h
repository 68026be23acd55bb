#pragma once
// Which fields of the company form are mandatory for the kinds of supplier ticked, and their
// colour: light grey while mandatory, white otherwise. Recomputed whenever a kind is ticked or
// cleared.

#include <string_view>

#include "runtime/ui/window.h"

namespace zev {

// The background of a mandatory field, and of the legend's sample beside "Campos Obligatorios".
inline constexpr Rgb kMandatoryBackground{199, 199, 199};
inline constexpr Rgb kOptionalBackground{255, 255, 255};

// Whether the form's control `control` ("?EMP:RUT") is mandatory for `types` (CompanyType bits);
// false for a control the marking does not cover.
bool isMandatory(std::string_view control, unsigned types);

// Gives every field the marking covers its colour for `types`. On the window's thread.
void markMandatoryFields(Window& window, unsigned types);

}  // namespace zev
