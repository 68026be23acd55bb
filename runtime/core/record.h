#pragma once
// Record buffers and the operations that work on any described record: reading and writing a
// field by number, clearing, copying by field name, snapshots and comparison.

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/record_layout.h"
#include "runtime/core/value.h"

namespace zev {

// A record's storage as generic code sees it: the fixed part, its memos and its null flags.
// It refers to storage owned elsewhere (a RecordBuffer, a queue row) and must not outlive it.
class RecordRef {
public:
    RecordRef(const RecordLayout& layout, char* bytes, std::vector<std::string>* memos,
              std::vector<bool>* nulls);

    const RecordLayout& layout() const { return *layout_; }
    char* bytes() const { return bytes_; }

    Value read(std::size_t field) const;
    // Converts as needed: text to a number reads it as a decimal (0 when it is not one); a
    // number to an integer field drops the fraction and saturates at the type's limits.
    void write(std::size_t field, const Value& value) const;
    // The field's stored bytes.
    std::string_view raw(std::size_t field) const;

    bool hasMemos() const { return memos_ != nullptr; }
    const std::string& memo(std::size_t index) const { return memos_->at(index); }
    // Stores a memo, cut at the memo's declared size in characters.
    void setMemo(std::size_t index, std::string_view utf8) const;

    bool isNull(std::size_t field) const;
    void setNull(std::size_t field, bool null) const;

private:
    const RecordLayout* layout_;
    char* bytes_;
    std::vector<std::string>* memos_;
    std::vector<bool>* nulls_;
};

// A record of a declared type together with its memos and null flags; starts cleared.
template <class Record>
class RecordBuffer {
public:
    RecordBuffer()
        : memos_(Record::layout().memos().size()), nulls_(Record::layout().fields().size()) {
        clear();
    }
    RecordBuffer(const RecordBuffer& other) = default;
    RecordBuffer& operator=(const RecordBuffer& other) = default;

    Record& operator*() { return record_; }
    const Record& operator*() const { return record_; }
    Record* operator->() { return &record_; }
    const Record* operator->() const { return &record_; }

    RecordRef ref() {
        return RecordRef(Record::layout(), reinterpret_cast<char*>(&record_), &memos_, &nulls_);
    }
    void clear();

private:
    Record record_;
    std::vector<std::string> memos_;
    std::vector<bool> nulls_;
};

// The value of a numeric field whose bytes start at `at`.
double numberAt(const char* at, FieldType type);
// The value of a numeric field of a fixed record.
double numberOf(const char* record, const FieldDescriptor& field);

// The storage of a record known only by its layout (a table of the dictionary picked at run
// time); starts cleared. The declared record type can be laid over bytes() (see ThreadTables).
class RecordStorage {
public:
    explicit RecordStorage(const RecordLayout& layout);
    RecordStorage(const RecordStorage&) = delete;
    RecordStorage& operator=(const RecordStorage&) = delete;

    const RecordRef& ref() const { return ref_; }

private:
    std::unique_ptr<char[]> bytes_;
    std::vector<std::string> memos_;
    std::vector<bool> nulls_;
    RecordRef ref_;
};

// Text fields to blanks, numbers to 0, memos empty, no field null.
void clearRecord(const RecordRef& record);

// Copies every field (and memo) of `from` whose name, without prefix, matches one of `to`,
// converting between text and numbers where the types differ. Returns the number copied.
std::size_t copyByName(const RecordRef& to, const RecordRef& from);

// True when both records of the same layout hold the same values: text compared ignoring
// trailing blanks, memos and null flags included.
bool sameValues(const RecordRef& a, const RecordRef& b);

// A saved copy of a record, to restore or compare later.
struct RecordSnapshot {
    std::string bytes;
    std::vector<std::string> memos;
    std::vector<bool> nulls;
};

RecordSnapshot takeSnapshot(const RecordRef& record);
void restoreSnapshot(const RecordRef& record, const RecordSnapshot& snapshot);
// True when the record still holds what the snapshot saved.
bool matchesSnapshot(const RecordRef& record, const RecordSnapshot& snapshot);

template <class Record>
void RecordBuffer<Record>::clear() {
    clearRecord(ref());
}

}  // namespace zev
