#pragma once
// What one control shows at a moment: the window keeps it and tells its peer of every change.

#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/control_description.h"

namespace zev {

// One row of a list control: the text of each column, its colours when not the default, and
// the image beside each cell's text (named as image controls name theirs; none when empty or
// missing).
struct ListRow {
    std::vector<std::string> cells;
    std::optional<Rgb> background;
    std::optional<Rgb> foreground;
    std::vector<std::string> icons;

    bool operator==(const ListRow&) const = default;
};

// What a list control shows: the rows loaded (at most its visible rows, or every row of a list
// that holds them all) and the selected one (1-based; 0 for none).
struct ListPage {
    std::vector<ListRow> rows;
    int selected = 0;

    bool operator==(const ListPage&) const = default;
};

struct ControlState {
    // The value in the one text form every kind shares: an entry's formatted text, "1" or "0"
    // for a check box, the chosen radio's value for an option, the chosen choice of a drop list,
    // the lines of a text control, the image's file name, the progress from 0 to 100, the shown
    // tab's place among a sheet's tabs (from 1).
    std::string value;
    std::string text;  // caption, prompt or tab title
    bool hidden = false;
    bool disabled = false;
    bool readOnly = false;
    int fontWeight = 400;
    std::optional<Rgb> background;
    // The focus highlight: the toolkit draws a mid-grey frame around the control and a "»"
    // beside it.
    bool highlighted = false;
    std::vector<std::string> choices;
    Rect at;

    bool operator==(const ControlState&) const = default;
};

}  // namespace zev
