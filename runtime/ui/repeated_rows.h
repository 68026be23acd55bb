#pragma once
// Windows whose rows depend on what they show (a query window has one row per list column, the
// toolbox one button per action): their layout writes the first row, named with a 1 at the end
// ("?Valor1"), and the procedure repeats it before opening the window.

#include <string>
#include <vector>

#include "runtime/ui/window_description.h"

namespace zev {

// Repeats the controls named in `row` until there are `count` rows, each copy `dx`, `dy` dialog
// units from the one before and named with its number ("?Valor2"); copies take no control
// number of their own. Growing downward, what lies below the first row moves down with the rows
// and the window grows; rows to the right only widen the window when they pass its edge. A count
// of 0 takes the row away (and, downward, its room). Returns false, changing nothing, when a name
// of `row` is not a control of the window or does not end in 1.
bool repeatRow(WindowDescription& window, const std::vector<std::string>& row, int count, int dx,
               int dy);

}  // namespace zev
