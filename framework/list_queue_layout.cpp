/*
 * Builds the record layout of a list's rows as a queue. labelsOf makes the field names and
 * describe lays the fields out back to back from offset 0, both walking the columns in the same
 * order. The labels are kept in the object because the layout's field names refer to them. The
 * index helpers then find a column's fields from the fixed count of fields per column.
 */
#include "framework/list_queue_layout.h"

#include "runtime/core/field.h"

namespace zev {
namespace {

// Colour fields are named after their column; the place has a label without a colon, which no
// view field's name can be.
constexpr const char* kColourSuffixes[] = {"_NormalFG", "_NormalBG", "_SelectedFG", "_SelectedBG"};
constexpr const char* kPlaceLabel = "ListPlace";

// A text column takes its own character width, and each other type takes the size of its field
// struct. A type not listed gives width 0.
std::uint32_t widthOf(FieldType type, std::uint32_t textWidth) {
    switch (type) {
        case FieldType::Text:
            return textWidth;
        case FieldType::Byte:
            return sizeof(ByteField);
        case FieldType::Short:
            return sizeof(ShortField);
        case FieldType::UShort:
            return sizeof(UShortField);
        case FieldType::Long:
            return sizeof(LongField);
        case FieldType::Real:
            return sizeof(RealField);
        case FieldType::Date:
            return sizeof(DateField);
        case FieldType::Time:
            return sizeof(TimeField);
    }
    return 0;
}

// The order here must match describe's. A coloured column "AER:CAMPO" gives "AER:CAMPO",
// "AER:CAMPO_NormalFG", "AER:CAMPO_NormalBG", "AER:CAMPO_SelectedFG" and "AER:CAMPO_SelectedBG",
// and "ListPlace" always comes last.
std::vector<std::string> labelsOf(const std::vector<ListQueueColumn>& columns, bool coloured) {
    std::vector<std::string> labels;
    for (const auto& column : columns) {
        labels.push_back(column.label);
        if (coloured) {
            for (const char* suffix : kColourSuffixes) {
                labels.push_back(column.label + suffix);
            }
        }
    }
    labels.emplace_back(kPlaceLabel);
    return labels;
}

struct Described {
    std::vector<FieldDescriptor> fields;
    std::uint32_t size = 0;

    // Each field starts where the previous one ended, so the fields have no gaps. A text field of
    // width 20 followed by a Long gives offsets 0 and 20 and a size of 20 + sizeof(LongField).
    void add(std::string_view name, FieldType type, std::uint32_t width) {
        fields.push_back({name, type, size, width});
        size += width;
    }
};

Described describe(const std::vector<ListQueueColumn>& columns, bool coloured,
                   const std::vector<std::string>& labels) {
    Described described;
    // Walks the labels in step with the columns. They must come from labelsOf with the same
    // columns and flag, or the iterator runs past the end.
    auto label = labels.begin();
    for (const auto& column : columns) {
        described.add(*label++, column.type, widthOf(column.type, column.textWidth));
        for (std::size_t i = 0; coloured && i < std::size(kColourSuffixes); ++i) {
            // Every colour is a Long field.
            described.add(*label++, FieldType::Long, sizeof(LongField));
        }
    }
    // The place field takes the last label.
    described.add(*label, FieldType::Long, sizeof(LongField));
    return described;
}

RecordLayout layoutOf(const std::vector<ListQueueColumn>& columns, bool coloured,
                      const std::vector<std::string>& labels) {
    Described described = describe(columns, coloured, labels);
    return RecordLayout("", described.size, std::move(described.fields), {});
}

}  // namespace

std::int32_t queueColour(std::optional<Rgb> colour) {
    if (!colour) {
        return -1;
    }
    // Red fills the low byte, green the next and blue the third. For example, red 1, green 2 and
    // blue 3 give 1 + 512 + 196608 = 197121.
    return static_cast<std::int32_t>(colour->red | (colour->green << 8) | (colour->blue << 16));
}

// labels_ must be initialised before layout_, which reads it. This holds because labels_ is
// declared first.
ListQueueLayout::ListQueueLayout(const std::vector<ListQueueColumn>& columns, bool coloured)
    : columnCount_(columns.size()),
      coloured_(coloured),
      labels_(labelsOf(columns, coloured)),
      layout_(layoutOf(columns, coloured, labels_)) {}

std::size_t ListQueueLayout::valueIndex(std::size_t column) const {
    // Column 1 is index 5 in a coloured list and index 1 in a list without colours.
    return column * fieldsPerColumn();
}

std::size_t ListQueueLayout::colourIndex(std::size_t column, RowColour colour) const {
    // The colours follow the value in RowColour order. Column 1's SelectedForeground (2) in a
    // coloured list is 5 + 1 + 2 = 8.
    return valueIndex(column) + 1 + static_cast<std::size_t>(colour);
}

std::string ListQueueLayout::shownFields() const {
    std::string fields;
    for (std::size_t column = 0; column < columnCount_; ++column) {
        // The index is 0-based, while the part counts fields from 1. For two coloured columns this
        // gives "1,6,".
        fields += std::to_string(valueIndex(column) + 1) + ",";
    }
    return fields;
}

}  // namespace zev
