/*
 * Turns a record's fields and memos into the parameter texts the remote statements take, and loads
 * result rows back into a record. storedParams calls fieldParam for each field, then adds each
 * memo. rowValues copies a result row's columns into the same kind of list. loadRecord writes that
 * list back through loadField, then memo by memo. Both directions use the same column order, so a
 * list built by one side can be read by the other.
 */
#include "runtime/remote/remote_codec.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "runtime/core/text.h"

namespace zev::remote {
namespace {

// The shortest text that reads back as the same double, in PostgreSQL's words for the values
// that are no number.
std::string realText(double value) {
    // NaN and the infinities are spelled as PostgreSQL writes them for double precision. Any other
    // value takes the shortest form that reads back unchanged, e.g. 0.1 gives "0.1".
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double realOf(std::string_view text) {
    if (text == "NaN") {
        return std::nan("");
    }
    if (text == "Infinity" || text == "-Infinity") {
        return text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    // Text that does not parse leaves value at 0.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void loadField(const RecordRef& record, std::size_t field, const Param& value) {
    const FieldDescriptor& descriptor = record.layout().fields()[field];
    if (descriptor.type == FieldType::Text) {
        // A NULL text loads as empty text. The null flag is set at the end for every type.
        text::store({record.bytes() + descriptor.offset, descriptor.width},
                    value ? text::fromUtf8(*value) : std::string());
    } else if (!value) {
        // A NULL number loads as 0, its empty value, before the flag is set.
        record.write(field, Value::number(0));
    } else if (descriptor.type == FieldType::Real) {
        record.write(field, Value::number(realOf(*value)));
    } else {
        // Integer columns are read as a 64-bit integer and kept as a double. Text that does not
        // parse gives 0.
        std::int64_t integer = 0;
        std::from_chars(value->data(), value->data() + value->size(), integer);
        record.write(field, Value::number(static_cast<double>(integer)));
    }
    record.setNull(field, !value);
}

}  // namespace

Param fieldParam(const RecordRef& record, std::size_t field) {
    const FieldDescriptor& descriptor = record.layout().fields()[field];
    switch (descriptor.type) {
        case FieldType::Text: {
            std::string_view stored = record.raw(field);
            // The field's bytes end at the first NUL, then go clipped and as UTF-8.
            stored = stored.substr(0, stored.find('\0'));
            return text::toUtf8(text::clip(stored));
        }
        case FieldType::Real:
            return realText(numberOf(record.bytes(), descriptor));
        default:
            // Every other type goes through a 64-bit integer, so the cast drops any fraction: 3.9
            // goes as "3".
            return std::to_string(static_cast<std::int64_t>(numberOf(record.bytes(), descriptor)));
    }
}

Params storedParams(const RecordRef& record, const std::vector<bool>& inKey) {
    const std::size_t fields = record.layout().fields().size();
    const std::size_t memos = record.layout().memos().size();
    Params values;
    values.reserve(fields + memos);
    for (std::size_t i = 0; i < fields; ++i) {
        // inKey must hold one entry per field.
        if (record.isNull(i) && !inKey[i]) {
            values.emplace_back(std::nullopt);
        } else {
            values.push_back(fieldParam(record, i));
        }
    }
    for (std::size_t i = 0; i < memos; ++i) {
        // A record without memos sends empty text for each memo column. A memo never goes as NULL
        // and ends at its first NUL.
        const std::string memo = record.hasMemos() ? record.memo(i) : std::string();
        values.emplace_back(memo.substr(0, memo.find('\0')));
    }
    return values;
}

Params rowValues(const PGresult* result, int row, int first, int count) {
    Params values;
    values.reserve(static_cast<std::size_t>(count));
    for (int column = first; column < first + count; ++column) {
        if (PQgetisnull(result, row, column) != 0) {
            values.emplace_back(std::nullopt);
        } else {
            // Copies exactly PQgetlength bytes. With selectFrom's column order, a first of 2 skips
            // the identity and change counter.
            values.emplace_back(
                std::string(PQgetvalue(result, row, column),
                            static_cast<std::size_t>(PQgetlength(result, row, column))));
        }
    }
    return values;
}

void loadRecord(const RecordRef& record, const Params& values) {
    const std::size_t fields = record.layout().fields().size();
    // values must hold one entry per field, plus one per memo when the record has memos.
    for (std::size_t i = 0; i < fields; ++i) {
        loadField(record, i, values[i]);
    }
    for (std::size_t i = 0; record.hasMemos() && i < record.layout().memos().size(); ++i) {
        // A NULL memo loads as empty text.
        record.setMemo(i, values[fields + i].value_or(std::string()));
    }
}

}  // namespace zev::remote
