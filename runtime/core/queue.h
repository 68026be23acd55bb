#pragma once
// Queues: in-memory ordered lists of records of one described layout.
//
// Rows are numbered from 0. A sort order is written as text, "+LABEL,-OTHER": each label names a
// field (with or without the layout's prefix, any case), "+" or no sign ascending, "-" descending.
// Text compares as the tables compare it: letters without regard to case, trailing blanks
// ignored; numbers by value. Sorting is stable.

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/core/record.h"

namespace zev {

class SortOrder {
public:
    // nullopt, with the reason in *error, when a label names no field of the layout.
    static std::optional<SortOrder> parse(std::string_view orderText, const RecordLayout& layout,
                                          std::string* error = nullptr);

    // <0, 0 or >0 as row a sorts before, with or after row b.
    int compare(const char* a, const char* b) const;

private:
    struct Component {
        const FieldDescriptor* field;
        bool descending;
    };
    explicit SortOrder(std::vector<Component> components) : components_(std::move(components)) {}

    std::vector<Component> components_;
};

class Queue {
public:
    explicit Queue(const RecordLayout& layout) : layout_(&layout) {}

    const RecordLayout& layout() const { return *layout_; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }

    // A view of one row; valid until the queue changes shape (add, delete, sort, clear).
    RecordRef row(std::size_t index);
    const char* rowBytes(std::size_t index) const { return rows_.at(index).data(); }

    // Adds a copy of `record` (whose layout must be this queue's) at the end, or at `position`.
    void add(const char* record);
    void add(const char* record, std::size_t position);
    // Adds in order: after every row that does not sort after it. Returns its position.
    std::size_t add(const char* record, const SortOrder& order);
    // Rewrites the row at `index`.
    void put(std::size_t index, const char* record);
    void remove(std::size_t index);
    void clear() { rows_.clear(); }

    // The first row that equals `probe` on every component of `key`, or nullopt.
    std::optional<std::size_t> get(const SortOrder& key, const char* probe) const;

    void sort(const SortOrder& order);

    // Typed conveniences for a declared record type (a pointer is a record's bytes, above).
    template <class Record>
    requires(!std::is_pointer_v<Record>) void add(const Record& record) {
        add(reinterpret_cast<const char*>(&record));
    }
    template <class Record>
    Record get(std::size_t index) const {
        Record record;
        std::memcpy(&record, rowBytes(index), sizeof record);
        return record;
    }

private:
    const RecordLayout* layout_;
    std::vector<std::string> rows_;
};

}  // namespace zev
