#pragma once
// The size the company form shows its logo at: the picture's own size, shrunk to fit a box of
// 100 x 100 dialog units with its proportions kept, never enlarged.

#include "runtime/ui/control_description.h"

namespace zev {

inline constexpr int kLogoBox = 100;

Size logoSize(Size natural);

}  // namespace zev
