// The browse's rows as a queue.
//
// The queue is filled from the rows whenever it is asked for rather than kept beside them: the
// rows change with every page the list reads, and the queue is wanted only to be handed on.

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

}  // namespace zev
