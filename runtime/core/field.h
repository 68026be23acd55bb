#pragma once
// The typed fields a record is made of.
//
// Each field is a plain array of bytes, so a record struct built from them has no padding and
// its sizeof is exactly the sum of its field widths, as in the table files. Values are copied in
// and out of the bytes (never referenced in place), which keeps fields at odd offsets safe.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "runtime/core/text.h"

namespace zev {

enum class FieldType : std::uint8_t {
    Text,    // text(n): Windows-1252, blank padded
    Byte,    // unsigned 8 bits; check boxes store 1 or 0
    Short,   // signed 16 bits
    UShort,  // unsigned 16 bits
    Long,    // signed 32 bits
    Real,    // IEEE double
    Date,    // day number in a signed 32-bit integer
    Time,    // hundredths since midnight + 1 in a signed 32-bit integer
};

const char* fieldTypeName(FieldType type);
bool isNumeric(FieldType type);

template <std::size_t N>
struct TextField {
    static constexpr FieldType kType = FieldType::Text;
    char bytes[N];

    // Stores UTF-8 text: converted to the code page, cut at N bytes, padded with blanks.
    TextField& operator=(std::string_view utf8) {
        text::store(bytes, text::fromUtf8(utf8));
        return *this;
    }
    // The stored text in UTF-8, without trailing blanks.
    std::string str() const { return text::toUtf8(text::clip(raw())); }
    // The stored bytes as they are (Windows-1252, padded).
    std::string_view raw() const { return {bytes, N}; }
};

template <typename T, FieldType Type>
struct NumberField {
    static constexpr FieldType kType = Type;
    unsigned char bytes[sizeof(T)];

    NumberField& operator=(T value) {
        std::memcpy(bytes, &value, sizeof(T));
        return *this;
    }
    operator T() const {  // NOLINT(google-explicit-constructor): a field reads as its value
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
};

using ByteField = NumberField<std::uint8_t, FieldType::Byte>;
using ShortField = NumberField<std::int16_t, FieldType::Short>;
using UShortField = NumberField<std::uint16_t, FieldType::UShort>;
using LongField = NumberField<std::int32_t, FieldType::Long>;
using RealField = NumberField<double, FieldType::Real>;
using DateField = NumberField<std::int32_t, FieldType::Date>;
using TimeField = NumberField<std::int32_t, FieldType::Time>;

}  // namespace zev
