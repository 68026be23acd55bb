/*
 * Repeats a layout's first row of controls: rowIndexes finds the row, copyOf makes each numbered
 * copy, and repeatRow moves what lies below, resizes the window and puts the rows where the first
 * row stood.
 */
#include "runtime/ui/repeated_rows.h"

#include <algorithm>

namespace zev {
namespace {

constexpr int kMargin = 4;  // between the last control and the window's edge

// Gives an empty list when any name is missing or does not end in '1', or when `row` is empty.
// Otherwise the positions are sorted so they can be erased from the end and inserted at the front.
std::vector<std::size_t> rowIndexes(const WindowDescription& window,
                                    const std::vector<std::string>& row) {
    std::vector<std::size_t> indexes;
    for (const std::string& name : row) {
        const auto found =
            std::find_if(window.controls.begin(), window.controls.end(),
                         [&](const ControlDescription& control) { return control.name == name; });
        if (found == window.controls.end() || !name.ends_with('1')) {
            return {};
        }
        indexes.push_back(static_cast<std::size_t>(found - window.controls.begin()));
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

ControlDescription copyOf(const ControlDescription& control, int number, int dx, int dy) {
    ControlDescription copy = control;
    // Swaps the final '1' for the number: "?Valor1" with number 3 becomes "?Valor3".
    copy.name = control.name.substr(0, control.name.size() - 1) + std::to_string(number);
    copy.id = 0;
    // Copy n is moved (n-1) steps, so with dy = 12 copy 3 sits 24 units below the first row.
    copy.at.x += dx * (number - 1);
    copy.at.y += dy * (number - 1);
    return copy;
}

}  // namespace

bool repeatRow(WindowDescription& window, const std::vector<std::string>& row, int count, int dx,
               int dy) {
    const std::vector<std::size_t> indexes = rowIndexes(window, row);
    if (indexes.empty() || count < 0) {
        return false;
    }
    int rowBottom = 0;
    int rowRight = 0;
    std::vector<ControlDescription> first;
    for (const std::size_t i : indexes) {
        const Rect& at = window.controls[i].at;
        // The row's lowest bottom edge: controls starting at or below it are the ones that move
        // down.
        rowBottom = std::max(rowBottom, at.y + at.height);
        rowRight = std::max(rowRight, at.x + at.width);
        first.push_back(window.controls[i]);
    }
    std::vector<ControlDescription> rows;
    for (int number = 1; number <= count; ++number) {
        for (const auto& control : first) {
            rows.push_back(number == 1 ? control : copyOf(control, number, dx, dy));
        }
    }
    // With dy = 12 and count 3 this is 24. With count 0 it is -12, so what lay below moves up and
    // the window shrinks.
    const int grown = dy * (count - 1);
    if (dy > 0) {
        for (auto& control : window.controls) {
            if (control.at.y >= rowBottom) {
                control.at.y += grown;
            }
        }
        window.at.height += grown;
    }
    if (dx > 0) {
        // The window only widens: its width becomes the row's right edge plus the offset of the
        // last copy plus the margin.
        window.at.width = std::max(window.at.width, rowRight + dx * (count - 1) + kMargin);
    }
    // Erasing from the highest position first keeps the lower positions valid.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        window.controls.erase(window.controls.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    window.controls.insert(window.controls.begin() + static_cast<std::ptrdiff_t>(indexes.front()),
                           rows.begin(), rows.end());
    return true;
}

}  // namespace zev
