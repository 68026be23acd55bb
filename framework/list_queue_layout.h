#pragma once
// The record layout of a list's rows as a queue: what a list hands to a part that reads its rows
// by field number and sorts them by field label (the export library).
//
// Fields, numbered from 1 as that part counts them:
//   - each shown column in list order: its view field's value, with that field's type and
//     width, labelled with the field's name ("AER:CAMPO"), so "+AER:CAMPO,-AER:ID" sorts by it;
//   - in a list that colours its rows, each column's value is followed by its four colours
//     (normal foreground, normal background, selected foreground, selected background), so the
//     two columns of such a list are fields 1 and 6; a list without colours holds its columns
//     first, one field each;
//   - last, the row's place in the list when the queue was filled (1 for the first row). No
//     column shows it; it lets the list find each of its rows again after the queue was sorted.
//
// The layout has no prefix: its fields come from several records, and each keeps its full name.
// A queue refers to its layout, which must outlive it; so the layout cannot be copied or moved.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/record_layout.h"
#include "runtime/ui/control_description.h"

namespace zev {

// One shown column of a list, as its queue holds it.
struct ListQueueColumn {
    std::string label;            // the view field's name, "AER:CAMPO"
    FieldType type;               // the view field's type
    std::uint32_t textWidth = 0;  // the characters a text column holds; numbers take their
                                  // type's own width
};

// The four colours that follow a column's value in a list that colours its rows.
enum class RowColour : std::size_t {
    NormalForeground,
    NormalBackground,
    SelectedForeground,
    SelectedBackground,
};

// A colour as a queue holds it, a 32-bit number: red + 256 * green + 65536 * blue, or -1 for the
// list's own colour.
std::int32_t queueColour(std::optional<Rgb> colour);

class ListQueueLayout {
public:
    ListQueueLayout(const std::vector<ListQueueColumn>& columns, bool coloured);
    ListQueueLayout(const ListQueueLayout&) = delete;
    ListQueueLayout& operator=(const ListQueueLayout&) = delete;

    const RecordLayout& layout() const { return layout_; }
    std::size_t columnCount() const { return columnCount_; }
    bool coloured() const { return coloured_; }

    // Indexes into layout().fields() (from 0) of the value of column `column` (from 0), of one
    // of its colours (coloured lists only), and of the row's place.
    std::size_t valueIndex(std::size_t column) const;
    std::size_t colourIndex(std::size_t column, RowColour colour) const;
    std::size_t placeIndex() const { return layout_.fields().size() - 1; }

    // The field number (from 1) of every shown column, each followed by a comma: "1,6,".
    std::string shownFields() const;

private:
    std::size_t fieldsPerColumn() const { return coloured_ ? 5 : 1; }

    std::size_t columnCount_;
    bool coloured_;
    std::vector<std::string> labels_;  // the layout's field names point into these
    RecordLayout layout_;
};

}  // namespace zev
