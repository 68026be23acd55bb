/*
 * In-memory queues of fixed-size records: each row is a byte string copied at the layout's size.
 * SortOrder::parse turns "+A,-B" text into components that point at the layout's field
 * descriptors, so the layout must outlive both the order and the queue. compare walks those
 * components in order and drives sorted insertion, lookup and sorting.
 */
#include "runtime/core/queue.h"

#include <algorithm>
#include <cstring>

namespace zev {
namespace {

// Blanks are removed from both ends.
std::string_view trimBlanks(std::string_view s) {
    return text::clipLeft(text::clip(s));
}

}  // namespace

// Empty parts are skipped, so "+A,,-B," reads as two components. Blanks may follow the sign. The
// first unknown label stops parsing.
std::optional<SortOrder> SortOrder::parse(std::string_view orderText, const RecordLayout& layout,
                                          std::string* error) {
    std::vector<Component> components;
    while (!orderText.empty()) {
        const auto comma = orderText.find(',');
        std::string_view part = trimBlanks(orderText.substr(0, comma));
        orderText =
            comma == std::string_view::npos ? std::string_view{} : orderText.substr(comma + 1);
        if (part.empty()) {
            continue;
        }
        bool descending = false;
        if (part.front() == '+' || part.front() == '-') {
            descending = part.front() == '-';
            part = trimBlanks(part.substr(1));
        }
        const auto index = layout.fieldIndex(part);
        if (!index) {
            if (error != nullptr) {
                *error = "no field named " + std::string(part);
            }
            return std::nullopt;
        }
        // This keeps a pointer into layout.fields(), valid only while that field list stays
        // unchanged.
        components.push_back({&layout.fields()[*index], descending});
    }
    return SortOrder(std::move(components));
}

// The first component that differs decides, negated when descending. Text compares without regard
// to case; other types compare by numeric value. A NaN compares equal to anything.
int SortOrder::compare(const char* a, const char* b) const {
    for (const auto& c : components_) {
        int result = 0;
        if (c.field->type == FieldType::Text) {
            result = text::compareNoCase({a + c.field->offset, c.field->width},
                                         {b + c.field->offset, c.field->width});
        } else {
            const double x = numberOf(a, *c.field);
            const double y = numberOf(b, *c.field);
            result = x < y ? -1 : (x > y ? 1 : 0);
        }
        if (result != 0) {
            return c.descending ? -result : result;
        }
    }
    return 0;
}

RecordRef Queue::row(std::size_t index) {
    return RecordRef(*layout_, rows_.at(index).data(), nullptr, nullptr);
}

void Queue::add(const char* record) {
    rows_.emplace_back(record, layout_->size());
}

void Queue::add(const char* record, std::size_t position) {
    // Positions past the end are clamped, so the record is appended.
    position = std::min(position, rows_.size());
    rows_.emplace(rows_.begin() + static_cast<std::ptrdiff_t>(position), record, layout_->size());
}

// upper_bound assumes the rows are already in this order. It lands after every equal row: with
// keys 1,2,2,3, a new 2 goes to position 3, keeping insertion order among equals.
std::size_t Queue::add(const char* record, const SortOrder& order) {
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), record,
                                     [&order](const char* r, const std::string& row) {
                                         return order.compare(r, row.data()) < 0;
                                     });
    const auto position = static_cast<std::size_t>(at - rows_.begin());
    add(record, position);
    return position;
}

void Queue::put(std::size_t index, const char* record) {
    // at() rejects a bad index before anything is copied. Exactly layout size bytes are
    // overwritten.
    std::memcpy(rows_.at(index).data(), record, layout_->size());
}

void Queue::remove(std::size_t index) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
}

// The scan is linear, so rows need not be sorted by key.
std::optional<std::size_t> Queue::get(const SortOrder& key, const char* probe) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (key.compare(rows_[i].data(), probe) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

// Rows that compare equal keep their current relative order.
void Queue::sort(const SortOrder& order) {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [&order](const std::string& a, const std::string& b) {
                         return order.compare(a.data(), b.data()) < 0;
                     });
}

}  // namespace zev
