/*
 * Records are raw byte buffers described by a RecordLayout. RecordRef views one buffer together
 * with optional memo strings and per-field null flags. Numbers sit at field offsets as fixed-width
 * integers or doubles, read and written with memcpy. Text fields hold fixed-width bytes converted
 * to and from UTF-8 by the text helpers. RecordStorage owns a buffer, memos and flags and exposes
 * a ref onto them. Snapshots copy all three, so a record can later be restored or compared against
 * them.
 */
#include "runtime/core/record.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zev {
namespace {

// memcpy lets fields sit at any offset without alignment concerns.
template <typename T>
T load(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

template <typename T>
void save(char* at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

// Drops the fraction and saturates, so no out-of-range conversion can happen.
template <typename T>
T integerFrom(double n) {
    // NaN becomes 0. Values are truncated toward zero and then clamped. For uint8, 300.7 gives 255
    // and -5 gives 0; for int16, -2.9 gives -2.
    if (std::isnan(n)) {
        return 0;
    }
    const double truncated = std::trunc(n);
    // Bounds are checked in double before the cast, since casting an out-of-range double to an
    // integer is undefined.
    if (truncated <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (truncated >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(truncated);
}

// Date and Time share the int32 encoding of Long. Real keeps the double unchanged. Text is left
// alone because text goes through write.
void writeNumberAt(char* at, FieldType type, double n) {
    switch (type) {
        case FieldType::Byte:
            save(at, integerFrom<std::uint8_t>(n));
            break;
        case FieldType::Short:
            save(at, integerFrom<std::int16_t>(n));
            break;
        case FieldType::UShort:
            save(at, integerFrom<std::uint16_t>(n));
            break;
        case FieldType::Long:
        case FieldType::Date:
        case FieldType::Time:
            save(at, integerFrom<std::int32_t>(n));
            break;
        case FieldType::Real:
            save(at, n);
            break;
        case FieldType::Text:
            break;
    }
}

}  // namespace

RecordRef::RecordRef(const RecordLayout& layout, char* bytes, std::vector<std::string>* memos,
                     std::vector<bool>* nulls)
    : layout_(&layout), bytes_(bytes), memos_(memos), nulls_(nulls) {}

std::string_view RecordRef::raw(std::size_t field) const {
    const auto& f = layout_->fields().at(field);
    return {bytes_ + f.offset, f.width};
}

// Text loses its trailing blanks before conversion to UTF-8.
Value RecordRef::read(std::size_t field) const {
    const auto& f = layout_->fields().at(field);
    if (f.type == FieldType::Text) {
        return Value::text(text::toUtf8(text::clip(raw(field))));
    }
    return Value::number(numberAt(bytes_ + f.offset, f.type));
}

void RecordRef::write(std::size_t field, const Value& value) const {
    const auto& f = layout_->fields().at(field);
    if (f.type == FieldType::Text) {
        text::store({bytes_ + f.offset, f.width}, text::fromUtf8(value.asText()));
    } else {
        writeNumberAt(bytes_ + f.offset, f.type, value.asNumber());
    }
}

// The memo is cut to maxSize characters via firstChars. The view must carry memos; clearRecord and
// copyByName check hasMemos before calling this.
void RecordRef::setMemo(std::size_t index, std::string_view utf8) const {
    const auto limit = layout_->memos().at(index).maxSize;
    memos_->at(index) = std::string(text::firstChars(utf8, limit));
}

// A view without null flags reports every field as not null, and setNull does nothing on it.
bool RecordRef::isNull(std::size_t field) const {
    return nulls_ != nullptr && nulls_->at(field);
}

void RecordRef::setNull(std::size_t field, bool null) const {
    if (nulls_ != nullptr) {
        nulls_->at(field) = null;
    }
}

// Clearing right away means a new record starts with blank text, zero numbers, no nulls and empty
// memos.
RecordStorage::RecordStorage(const RecordLayout& layout)
    : bytes_(new char[layout.size()]),
      memos_(layout.memos().size()),
      nulls_(layout.fields().size()),
      ref_(layout, bytes_.get(), &memos_, &nulls_) {
    clearRecord(ref_);
}

// Text fields read as 0.
double numberAt(const char* at, FieldType type) {
    switch (type) {
        case FieldType::Byte:
            return load<std::uint8_t>(at);
        case FieldType::Short:
            return load<std::int16_t>(at);
        case FieldType::UShort:
            return load<std::uint16_t>(at);
        case FieldType::Long:
        case FieldType::Date:
        case FieldType::Time:
            return load<std::int32_t>(at);
        case FieldType::Real:
            return load<double>(at);
        case FieldType::Text:
            break;
    }
    return 0;
}

double numberOf(const char* record, const FieldDescriptor& field) {
    return numberAt(record + field.offset, field.type);
}

void clearRecord(const RecordRef& record) {
    const auto& fields = record.layout().fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        if (f.type == FieldType::Text) {
            std::memset(record.bytes() + f.offset, ' ', f.width);
        } else {
            std::memset(record.bytes() + f.offset, 0, f.width);
        }
        record.setNull(i, false);
    }
    if (record.hasMemos()) {
        for (std::size_t i = 0; i < record.layout().memos().size(); ++i) {
            record.setMemo(i, "");
        }
    }
}

// Fields are matched by name through from's layout. Text-to-text copies the stored bytes directly,
// while mixed types convert through Value. The count includes matched fields and memos copied.
std::size_t copyByName(const RecordRef& to, const RecordRef& from) {
    std::size_t copied = 0;
    const auto& fields = to.layout().fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto source = from.layout().fieldIndex(fields[i].name);
        if (!source) {
            continue;
        }
        const auto& sf = from.layout().fields()[*source];
        if (sf.type == FieldType::Text && fields[i].type == FieldType::Text) {
            text::store({to.bytes() + fields[i].offset, fields[i].width}, from.raw(*source));
        } else {
            to.write(i, from.read(*source));
        }
        to.setNull(i, from.isNull(*source));
        ++copied;
    }
    if (to.hasMemos() && from.hasMemos()) {
        const auto& memos = to.layout().memos();
        for (std::size_t i = 0; i < memos.size(); ++i) {
            if (const auto source = from.layout().memoIndex(memos[i].name)) {
                to.setMemo(i, from.memo(*source));
                ++copied;
            }
        }
    }
    return copied;
}

// Both records are indexed with a's field list, so b is expected to share a's layout. Numbers
// compare by value, so a NaN real never equals itself. Memos count only when both views have them.
bool sameValues(const RecordRef& a, const RecordRef& b) {
    const auto& fields = a.layout().fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const bool equal = fields[i].type == FieldType::Text
                               ? text::equal(a.raw(i), b.raw(i))
                               : numberOf(a.bytes(), fields[i]) == numberOf(b.bytes(), fields[i]);
        if (!equal || a.isNull(i) != b.isNull(i)) {
            return false;
        }
    }
    if (a.hasMemos() && b.hasMemos()) {
        for (std::size_t i = 0; i < a.layout().memos().size(); ++i) {
            if (a.memo(i) != b.memo(i)) {
                return false;
            }
        }
    }
    return true;
}

// Memos are captured only when present. Null flags are always captured, all false for a view
// without flags.
RecordSnapshot takeSnapshot(const RecordRef& record) {
    RecordSnapshot snapshot;
    snapshot.bytes.assign(record.bytes(), record.layout().size());
    const auto& layout = record.layout();
    for (std::size_t i = 0; record.hasMemos() && i < layout.memos().size(); ++i) {
        snapshot.memos.push_back(record.memo(i));
    }
    for (std::size_t i = 0; i < layout.fields().size(); ++i) {
        snapshot.nulls.push_back(record.isNull(i));
    }
    return snapshot;
}

// Only as many memos and flags as the snapshot holds are written back.
void restoreSnapshot(const RecordRef& record, const RecordSnapshot& snapshot) {
    std::memcpy(record.bytes(), snapshot.bytes.data(), record.layout().size());
    for (std::size_t i = 0; i < snapshot.memos.size(); ++i) {
        record.setMemo(i, snapshot.memos[i]);
    }
    for (std::size_t i = 0; i < snapshot.nulls.size(); ++i) {
        record.setNull(i, snapshot.nulls[i]);
    }
}

// The memo copy is offered only when the record has memos, so memos take part in the comparison
// exactly when the record carries them.
bool matchesSnapshot(const RecordRef& record, const RecordSnapshot& snapshot) {
    // Compared through a record view of copies, so the snapshot itself stays untouched.
    std::vector<std::string> memos = snapshot.memos;
    std::vector<bool> nulls = snapshot.nulls;
    std::string bytes = snapshot.bytes;
    const RecordRef saved(record.layout(), bytes.data(), record.hasMemos() ? &memos : nullptr,
                          &nulls);
    return sameValues(record, saved);
}

}  // namespace zev
