#pragma once
// Descriptions of records, and the macro that declares a record once as data.
//
// A record is declared by a list of fields,
//
//   #define PERSONA_FIELDS(F) \
//       F(RUT, Text, 20)      \
//       F(EDAD, Byte, 1)
//   #define PERSONA_MEMOS(M) M(NOTAS, 1000)
//   ZEV_DECLARE_RECORD(PersonaRecord, "PER", PERSONA_FIELDS, PERSONA_MEMOS)
//
// from which come the packed struct (PersonaRecord, with members RUT and EDAD) and its layout
// (PersonaRecord::layout(): names, types, offsets, widths, memos). Use ZEV_NO_MEMOS for a
// record without memos.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/field.h"

namespace zev {

struct FieldDescriptor {
    std::string_view name;  // without the prefix: "RUT"
    FieldType type;
    std::uint32_t offset;
    std::uint32_t width;
};

struct MemoDescriptor {
    std::string_view name;
    std::uint32_t maxSize;  // characters
};

class RecordLayout {
public:
    RecordLayout(std::string_view prefix, std::size_t size, std::vector<FieldDescriptor> fields,
                 std::vector<MemoDescriptor> memos);

    std::string_view prefix() const { return prefix_; }
    std::size_t size() const { return size_; }
    const std::vector<FieldDescriptor>& fields() const { return fields_; }
    const std::vector<MemoDescriptor>& memos() const { return memos_; }

    // The field called `name`, with or without this record's prefix ("EMP:RUT" or "RUT"),
    // ignoring case; nullopt when there is none. A record without a prefix (a queue gathering
    // fields of several records) names its fields in full: "EMP:RUT" is its field "EMP:RUT".
    std::optional<std::size_t> fieldIndex(std::string_view name) const;
    std::optional<std::size_t> memoIndex(std::string_view name) const;
    // "EMP:RUT" for the field at `index` (its name alone in a record without a prefix).
    std::string qualifiedName(std::size_t index) const;

private:
    std::string_view unprefixed(std::string_view name) const;

    std::string prefix_;
    std::size_t size_;
    std::vector<FieldDescriptor> fields_;
    std::vector<MemoDescriptor> memos_;
};

}  // namespace zev

#define ZEV_FIELD_TYPE_Text(width) ::zev::TextField<width>
#define ZEV_FIELD_TYPE_Byte(width) ::zev::ByteField
#define ZEV_FIELD_TYPE_Short(width) ::zev::ShortField
#define ZEV_FIELD_TYPE_UShort(width) ::zev::UShortField
#define ZEV_FIELD_TYPE_Long(width) ::zev::LongField
#define ZEV_FIELD_TYPE_Real(width) ::zev::RealField
#define ZEV_FIELD_TYPE_Date(width) ::zev::DateField
#define ZEV_FIELD_TYPE_Time(width) ::zev::TimeField

#define ZEV_RECORD_MEMBER(name, type, width) ZEV_FIELD_TYPE_##type(width) name;
#define ZEV_RECORD_WIDTH(name, type, width) +sizeof(ZEV_FIELD_TYPE_##type(width))
#define ZEV_RECORD_DESCRIPTOR(name, type, width)                                      \
    ::zev::FieldDescriptor{#name, ::zev::FieldType::type,                             \
                           static_cast<std::uint32_t>(offsetof(ZevRecordSelf, name)), \
                           static_cast<std::uint32_t>(sizeof(ZEV_FIELD_TYPE_##type(width)))},
#define ZEV_RECORD_MEMO(name, maxSize) ::zev::MemoDescriptor{#name, maxSize},
#define ZEV_NO_MEMOS(M)

#define ZEV_DECLARE_RECORD(Record, prefix, FIELDS, MEMOS)                                       \
    struct Record {                                                                             \
        FIELDS(ZEV_RECORD_MEMBER)                                                               \
        static const ::zev::RecordLayout& layout();                                             \
    };                                                                                          \
    static_assert(sizeof(Record) == (0 FIELDS(ZEV_RECORD_WIDTH)), "record has padding");        \
    inline const ::zev::RecordLayout& Record::layout() {                                        \
        using ZevRecordSelf = Record;                                                           \
        static const ::zev::RecordLayout described(                                             \
            prefix, sizeof(Record), {FIELDS(ZEV_RECORD_DESCRIPTOR)}, {MEMOS(ZEV_RECORD_MEMO)}); \
        return described;                                                                       \
    }
