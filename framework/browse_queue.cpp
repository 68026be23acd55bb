// The browse's rows as a queue, and the rows shown in the order another part gave that queue.
//
// The queue is filled from the rows whenever it is asked for rather than kept beside them: the
// rows change with every page the list reads, and the queue is wanted only to be handed on.
// Each queue row carries its row's place in the list (list_queue_layout.h); after the queue was
// sorted, the places read in queue order are the list's new order.

#include <algorithm>
#include <cstring>

#include "framework/browse_manager.h"

namespace zev {
namespace {

void writeRow(const ListQueueLayout& layout, const RecordRef& record,
              const std::vector<Value>& values, const ListRow& shown, std::size_t place) {
    for (std::size_t column = 0; column < layout.columnCount(); ++column) {
        record.write(layout.valueIndex(column), values[column]);
        if (!layout.coloured()) {
            continue;
        }
        // A selected row takes the list's own selection colours.
        const std::pair<RowColour, std::optional<Rgb>> colours[] = {
            {RowColour::NormalForeground, shown.foreground},
            {RowColour::NormalBackground, shown.background},
            {RowColour::SelectedForeground, std::nullopt},
            {RowColour::SelectedBackground, std::nullopt},
        };
        for (const auto& [which, colour] : colours) {
            record.write(layout.colourIndex(column, which), Value::number(queueColour(colour)));
        }
    }
    record.write(layout.placeIndex(), Value::number(static_cast<double>(place)));
}

// Whether two queue rows hold the same value in every column.
bool sameColumns(const ListQueueLayout& layout, const char* a, const char* b) {
    for (std::size_t column = 0; column < layout.columnCount(); ++column) {
        const FieldDescriptor& field = layout.layout().fields()[layout.valueIndex(column)];
        if (std::memcmp(a + field.offset, b + field.offset, field.width) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

Queue& BrowseManager::ListQueue() {
    QueueLayout();
    fillListQueue();
    return *listQueue_;
}

// Made the first time it is asked for, and again only when the columns or the colouring changed.
const ListQueueLayout& BrowseManager::QueueLayout() {
    if (!listQueue_ || listQueueLayout_->columnCount() != columns_.size() ||
        listQueueLayout_->coloured() != oddRowColour_) {
        std::vector<ListQueueColumn> columns;
        for (const auto& column : columns_) {
            columns.push_back({column.field, column.bound.type(),
                               static_cast<std::uint32_t>(column.bound.textCapacity())});
        }
        listQueue_.reset();
        listQueueLayout_ = std::make_unique<ListQueueLayout>(columns, oddRowColour_);
        listQueue_.emplace(listQueueLayout_->layout());
    }
    return *listQueueLayout_;
}

void BrowseManager::fillListQueue() {
    const RecordStorage storage(listQueueLayout_->layout());
    listQueue_->clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        writeRow(*listQueueLayout_, storage.ref(), rows_[i].values, shownRow(i), i + 1);
        listQueue_->add(storage.ref().bytes());
    }
}

Level BrowseManager::TakeQueueOrder() {
    if (!listQueue_ || listQueue_->size() != rows_.size()) {
        return Level::NotDone;
    }
    const ListQueueLayout& layout = *listQueueLayout_;
    const FieldDescriptor& place = layout.layout().fields()[layout.placeIndex()];
    const RecordStorage expected(layout.layout());
    std::vector<std::size_t> order;  // the row shown at each place from now on
    std::vector<bool> taken(rows_.size());
    for (std::size_t i = 0; i < listQueue_->size(); ++i) {
        const char* queued = listQueue_->rowBytes(i);
        const double number = numberOf(queued, place);
        if (number < 1 || number > static_cast<double>(rows_.size())) {
            return Level::NotDone;
        }
        const auto row = static_cast<std::size_t>(number) - 1;
        // A row named twice, or one that is not what the list holds at that place (the list
        // read again since the queue was filled), leaves the list as it is.
        writeRow(layout, expected.ref(), rows_[row].values, shownRow(row), row + 1);
        if (taken[row] || !sameColumns(layout, queued, expected.ref().bytes())) {
            return Level::NotDone;
        }
        taken[row] = true;
        order.push_back(row);
    }
    if (std::is_sorted(order.begin(), order.end())) {
        return Level::Done;
    }
    std::deque<Row> reordered;
    int selected = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (static_cast<int>(order[i]) + 1 == selected_) {
            selected = static_cast<int>(i) + 1;
        }
        reordered.push_back(std::move(rows_[order[i]]));
    }
    rows_ = std::move(reordered);
    selected_ = selected;
    rowsFixed_ = true;
    fillListQueue();  // the places, and the colours of the odd rows, follow the new order
    show();
    return Level::Done;
}

}  // namespace zev
