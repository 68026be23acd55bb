#pragma once
// The menu's standard actions, which need no procedure: the edit commands on the control with
// the focus, and the arrangements of the windows inside the frame.

#include "runtime/ui/window_description.h"

class QMdiArea;

namespace zev {

// Cut, Copy or Paste on the focused entry, text, combo or spin; nothing elsewhere.
void editFocusedControl(StandardAction action);
// Tile, Cascade, or ArrangeIcons: the minimized windows in a row along the bottom.
void arrangeWindows(QMdiArea& area, StandardAction action);

}  // namespace zev
