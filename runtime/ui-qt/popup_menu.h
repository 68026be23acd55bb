#pragma once
// A popup menu of items at the mouse, asked for by a procedure. It opens without waiting (never
// a nested event loop) and answers through its callback, once: the id of the item chosen, or 0
// when it closes without a choice. It deletes itself once closed.

#include <functional>
#include <vector>

#include "runtime/ui/window_description.h"

class QMenu;
class QWidget;

namespace zev {

// Null when there is nothing to show; then the answer, 0, is given at once.
QMenu* openPopupMenu(const std::vector<MenuItem>& items, QWidget* parent,
                     std::function<void(int)> answer);

}  // namespace zev
