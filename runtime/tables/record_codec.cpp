#include "runtime/tables/record_codec.h"

#include "runtime/core/text.h"

namespace zev::sqlite {
namespace {

Value asValue(const SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return Value::number(static_cast<double>(*integer));
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return Value::number(*real);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return Value::text(*text);
    }
    return {};
}

void loadField(const RecordRef& record, std::size_t field, const SqlValue& value) {
    const FieldDescriptor& descriptor = record.layout().fields()[field];
    const auto* text = std::get_if<std::string>(&value);
    if (descriptor.type == FieldType::Text && text != nullptr) {
        // The common case, without a Value's copies.
        text::store({record.bytes() + descriptor.offset, descriptor.width}, text::fromUtf8(*text));
    } else if (std::holds_alternative<std::monostate>(value)) {
        record.write(field,
                     descriptor.type == FieldType::Text ? Value::text("") : Value::number(0));
    } else {
        record.write(field, asValue(value));
    }
    record.setNull(field, std::holds_alternative<std::monostate>(value));
}

void loadMemo(const RecordRef& record, std::size_t memo, const SqlValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        record.setMemo(memo, "");
    } else {
        record.setMemo(memo, asValue(value).asText());
    }
}

}  // namespace

SqlValue fieldValue(const RecordRef& record, std::size_t field) {
    const FieldDescriptor& descriptor = record.layout().fields()[field];
    switch (descriptor.type) {
        case FieldType::Text:
            return text::toUtf8(text::clip(record.raw(field)));
        case FieldType::Real:
            return numberOf(record.bytes(), descriptor);
        default:
            return static_cast<std::int64_t>(numberOf(record.bytes(), descriptor));
    }
}

std::vector<SqlValue> storedValues(const RecordRef& record, const std::vector<bool>& inKey) {
    const std::size_t fields = record.layout().fields().size();
    const std::size_t memos = record.layout().memos().size();
    std::vector<SqlValue> values;
    values.reserve(fields + memos);
    for (std::size_t i = 0; i < fields; ++i) {
        if (record.isNull(i) && !inKey[i]) {
            values.emplace_back(std::monostate{});
        } else {
            values.push_back(fieldValue(record, i));
        }
    }
    for (std::size_t i = 0; i < memos; ++i) {
        values.emplace_back(record.hasMemos() ? record.memo(i) : std::string());
    }
    return values;
}

void loadRecord(const RecordRef& record, const std::vector<SqlValue>& values) {
    const std::size_t fields = record.layout().fields().size();
    for (std::size_t i = 0; i < fields; ++i) {
        loadField(record, i, values[i]);
    }
    for (std::size_t i = 0; record.hasMemos() && i < record.layout().memos().size(); ++i) {
        loadMemo(record, i, values[fields + i]);
    }
}

}  // namespace zev::sqlite
