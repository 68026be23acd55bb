/*
 * Describes records at run time: it names each field type and resolves field and memo names to
 * their positions, in either direction. Lookups first strip a matching prefix through
 * unprefixed(), then scan the descriptor list in order, comparing with ASCII case ignored.
 * qualifiedName() goes the other way and joins the prefix and the bare name.
 */
#include "runtime/core/record_layout.h"

namespace zev {

const char* fieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Text:
            return "text";
        case FieldType::Byte:
            return "byte";
        case FieldType::Short:
            return "int16";
        case FieldType::UShort:
            return "uint16";
        case FieldType::Long:
            return "int32";
        case FieldType::Real:
            return "real64";
        case FieldType::Date:
            return "date";
        case FieldType::Time:
            return "time";
    }
    // Reached only for a value outside the listed enumerators, since every case returns.
    return "?";
}

bool isNumeric(FieldType type) {
    // Every type but Text counts as numeric, so Date and Time count too.
    return type != FieldType::Text;
}

RecordLayout::RecordLayout(std::string_view prefix, std::size_t size,
                           std::vector<FieldDescriptor> fields, std::vector<MemoDescriptor> memos)
    : prefix_(prefix), size_(size), fields_(std::move(fields)), memos_(std::move(memos)) {}

// The name is split at its first colon. With prefix "EMP", "emp:RUT" gives "RUT", but "PER:RUT"
// gives an empty view. A record without a prefix keeps the whole name, so it can only match a
// field declared in full.
std::string_view RecordLayout::unprefixed(std::string_view name) const {
    const auto colon = name.find(':');
    if (colon == std::string_view::npos || prefix_.empty()) {
        return name;
    }
    return text::equalsIgnoringAsciiCase(name.substr(0, colon), prefix_) ? name.substr(colon + 1)
                                                                         : std::string_view{};
}

std::optional<std::size_t> RecordLayout::fieldIndex(std::string_view name) const {
    const auto bare = unprefixed(name);
    // A plain linear scan, so with duplicate names the first field wins.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (text::equalsIgnoringAsciiCase(fields_[i].name, bare)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> RecordLayout::memoIndex(std::string_view name) const {
    const auto bare = unprefixed(name);
    for (std::size_t i = 0; i < memos_.size(); ++i) {
        if (text::equalsIgnoringAsciiCase(memos_[i].name, bare)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string RecordLayout::qualifiedName(std::size_t index) const {
    // at() throws std::out_of_range for a bad index; prefix "EMP" and field "RUT" give "EMP:RUT".
    const std::string name(fields_.at(index).name);
    return prefix_.empty() ? name : prefix_ + ":" + name;
}

}  // namespace zev
