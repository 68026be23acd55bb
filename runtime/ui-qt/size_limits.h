#pragma once
// The smallest and largest size a person may give a window, given for the window's inside in
// dialog units. Qt bounds the widget that holds the window (a sub-window of the frame with its
// title bar, a top-level window, the frame's main window with its menu and toolbars), so the
// room around the inside is added as it measures when the limits are set.

#include "runtime/ui-qt/dialog_units.h"

class QWidget;

namespace zev {

struct SizeLimits {
    int minWidth = 0;  // 0 leaves the side free
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
};

// A window already larger or smaller than the limits is brought within them at once.
void limitSize(QWidget& top, const QWidget& inside, const DialogUnits& units,
               const SizeLimits& limits);

}  // namespace zev
