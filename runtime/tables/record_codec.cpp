/*
 * Converts records between their fixed-width form, with blank-padded Windows-1252 text, and SQLite
 * values, with UTF-8 text. fieldValue and loadRecord read and fill a record from a row's values,
 * listed as fields then memos. RecordBinder binds a record's fields and then its memos as
 * statement parameters without SQLite copying the text. So the record and the binder must stay
 * unchanged until the statement is reset. copyField then gives back what bind chose for a field.
 */
#include "runtime/tables/record_codec.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "runtime/core/text.h"

namespace zev::sqlite {
namespace {

// The most bytes of UTF-8 one Windows-1252 byte becomes (the code page is all in the BMP).
constexpr std::size_t kMaxUtf8PerByte = 3;

// The text without its trailing blanks, as text::clip gives it. Wide fields are mostly blanks,
// so they are skipped a block of words at a time.
std::string_view clipped(std::string_view text) {
    // Example: a 40-byte field "AB" plus 38 blanks. The block loop drops the last 32 bytes,
    // leaving 8. The word loop stops because "AB" is in that word. The byte loop then trims 6
    // blanks, leaving 2.
    constexpr std::uint64_t kBlanks = 0x2020202020202020;
    constexpr std::size_t kWord = sizeof kBlanks;
    constexpr std::size_t kBlock = 4 * kWord;
    const char* data = text.data();
    std::size_t size = text.size();
    while (size >= kBlock) {
        std::uint64_t words[4];
        // Copied out with memcpy because the words may not be aligned in the record.
        std::memcpy(words, data + size - kBlock, kBlock);
        // Each XOR is zero only when its eight bytes are all blanks, so one OR tests the whole
        // block.
        if (((words[0] ^ kBlanks) | (words[1] ^ kBlanks) | (words[2] ^ kBlanks) |
             (words[3] ^ kBlanks)) != 0) {
            break;
        }
        size -= kBlock;
    }
    while (size >= kWord) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + size - kWord, kWord);
        if (word != kBlanks) {
            break;
        }
        size -= kWord;
    }
    while (size > 0 && data[size - 1] == ' ') {
        --size;
    }
    return {data, size};
}

// ASCII text is the same bytes in Windows-1252 and in UTF-8.
bool isAscii(std::string_view text) {
    // ORing every byte leaves the high bit set if any byte is 80h or above; empty text counts as
    // ASCII.
    unsigned char any = 0;
    for (const char c : text) {
        any |= static_cast<unsigned char>(c);
    }
    return (any & 0x80) == 0;
}

// The UTF-8 of every byte from 80h up, as the text module converts it, worked out once.
struct HighBytes {
    // Entries are indexed by the byte minus 80h, so byte 80h is entry 0.
    std::array<std::array<char, kMaxUtf8PerByte>, 128> utf8{};
    std::array<std::uint8_t, 128> sizes{};

    HighBytes() {
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const char byte = static_cast<char>(0x80 + i);
            const std::string converted = text::toUtf8(std::string_view(&byte, 1));
            sizes[i] = static_cast<std::uint8_t>(std::min(converted.size(), kMaxUtf8PerByte));
            converted.copy(utf8[i].data(), sizes[i]);
        }
    }
};

const HighBytes& highBytes() {
    // A function-local static, so the table is built once, on first use, and its initialization is
    // thread-safe.
    static const HighBytes table;
    return table;
}

// Binds text SQLite need not copy (it stays put until the statement is reset); never a null
// pointer, which would bind NULL rather than empty text.
int bindText(sqlite3_stmt* statement, int parameter, std::string_view text) {
    return sqlite3_bind_text(statement, parameter, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

// Appends the UTF-8 of Windows-1252 text.
void appendUtf8(std::string& out, std::string_view cp1252) {
    const HighBytes& high = highBytes();
    for (const char c : cp1252) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            out.append(high.utf8[byte - 0x80].data(), high.sizes[byte - 0x80]);
        }
    }
}

Value asValue(const SqlValue& value) {
    // Integers become doubles. A NULL, or any other alternative, gives a default Value.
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
    // Only text values for text fields take this path. Numbers in text fields, and all values for
    // non-text fields, go through Value conversion in record.write.
    if (descriptor.type == FieldType::Text && text != nullptr) {
        // The common case, without a Value's copies (nor a conversion when it is ASCII).
        const std::span<char> stored{record.bytes() + descriptor.offset, descriptor.width};
        if (isAscii(*text)) {
            text::store(stored, *text);
        } else {
            text::store(stored, text::fromUtf8(*text));
        }
    } else if (std::holds_alternative<std::monostate>(value)) {
        // A NULL still overwrites the old contents, with empty text or zero, before the field is
        // flagged null.
        record.write(field,
                     descriptor.type == FieldType::Text ? Value::text("") : Value::number(0));
    } else {
        record.write(field, asValue(value));
    }
    // The null flag is set last for every field, from whether the SQL value was NULL.
    record.setNull(field, std::holds_alternative<std::monostate>(value));
}

void loadMemo(const RecordRef& record, std::size_t memo, const SqlValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        // A NULL memo becomes empty text.
        record.setMemo(memo, "");
    } else {
        record.setMemo(memo, asValue(value).asText());
    }
}

}  // namespace

SqlValue fieldValue(const RecordRef& record, std::size_t field) {
    const FieldDescriptor& descriptor = record.layout().fields()[field];
    switch (descriptor.type) {
        case FieldType::Text: {
            // Trailing blanks are never stored. ASCII is copied as it is, and other text is
            // converted to UTF-8.
            const std::string_view text = clipped(record.raw(field));
            return isAscii(text) ? std::string(text) : text::toUtf8(text);
        }
        case FieldType::Real:
            return numberOf(record.bytes(), descriptor);
        default:
            // Every type other than text and real is bound as an integer, truncating whatever
            // numberOf gives.
            return static_cast<std::int64_t>(numberOf(record.bytes(), descriptor));
    }
}

// Precondition: values holds every field, in layout order, followed by every memo when the record
// has memos; it is indexed without checks.
void loadRecord(const RecordRef& record, const std::vector<SqlValue>& values) {
    const std::size_t fields = record.layout().fields().size();
    for (std::size_t i = 0; i < fields; ++i) {
        loadField(record, i, values[i]);
    }
    for (std::size_t i = 0; record.hasMemos() && i < record.layout().memos().size(); ++i) {
        loadMemo(record, i, values[fields + i]);
    }
}

RecordBinder::RecordBinder(const RecordLayout& layout) : fields_(layout.fields().size()) {
    // A text field's conversion takes at most its width times three bytes. Reserving the sum up
    // front keeps converted_ from reallocating during one bind.
    std::size_t textBytes = 0;
    for (const FieldDescriptor& field : layout.fields()) {
        if (field.type == FieldType::Text) {
            textBytes += field.width * kMaxUtf8PerByte;
        }
    }
    converted_.reserve(textBytes);
}

// Text is bound once every field is converted, so the conversions may grow converted_ without
// leaving a bound pointer behind.
int RecordBinder::bind(sqlite3_stmt* statement, const RecordRef& record,
                       const std::vector<bool>& inKey) {
    const std::vector<FieldDescriptor>& descriptors = record.layout().fields();
    converted_.clear();
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        const FieldDescriptor& descriptor = descriptors[i];
        Bound& bound = fields_[i];
        // Fields flagged null bind NULL unless they are in the key. Key fields always bind their
        // stored value. inKey needs one entry per field.
        if (record.isNull(i) && !inKey[i]) {
            bound.kind = Bound::Kind::Null;
        } else if (descriptor.type == FieldType::Text) {
            const std::string_view text = clipped(record.raw(i));
            bound.kind = Bound::Kind::Text;
            bound.converted = !isAscii(text);
            if (bound.converted) {
                // Converted text is kept as an offset, not a pointer, because converted_ may move
                // while later fields are appended.
                bound.start = converted_.size();
                appendUtf8(converted_, text);
                bound.size = converted_.size() - bound.start;
            } else {
                // ASCII text points into the record's own bytes, so those bytes must not change
                // while the statement uses them.
                bound.text = text.data();
                bound.size = text.size();
            }
        } else if (descriptor.type == FieldType::Real) {
            bound.kind = Bound::Kind::Real;
            bound.real = numberOf(record.bytes(), descriptor);
        } else {
            bound.kind = Bound::Kind::Integer;
            bound.integer = static_cast<std::int64_t>(numberOf(record.bytes(), descriptor));
        }
    }
    // Parameters are numbered from 1, fields first and then memos. With 3 fields and 2 memos, the
    // fields take 1 to 3 and the memos 4 and 5.
    int parameter = 1;
    for (const Bound& bound : fields_) {
        int result = SQLITE_OK;
        switch (bound.kind) {
            case Bound::Kind::Null:
                result = sqlite3_bind_null(statement, parameter);
                break;
            case Bound::Kind::Integer:
                result = sqlite3_bind_int64(statement, parameter, bound.integer);
                break;
            case Bound::Kind::Real:
                result = sqlite3_bind_double(statement, parameter, bound.real);
                break;
            case Bound::Kind::Text:
                result = bindText(statement, parameter, textOf(bound));
                break;
        }
        // The first bind that fails returns its SQLite code; the parameters after it are left as
        // they were.
        if (result != SQLITE_OK) {
            return result;
        }
        ++parameter;
    }
    for (std::size_t i = 0; i < record.layout().memos().size(); ++i, ++parameter) {
        // A record without memos still binds one empty text per memo in the layout, so the
        // parameter count is the same.
        const std::string_view memo = record.hasMemos() ? record.memo(i) : std::string_view();
        if (const int result = bindText(statement, parameter, memo); result != SQLITE_OK) {
            return result;
        }
    }
    return SQLITE_OK;
}

std::string_view RecordBinder::textOf(const Bound& bound) const {
    // Resolves a converted field only now, after every conversion is done, so its view into
    // converted_ cannot be left dangling.
    return bound.converted ? std::string_view(converted_).substr(bound.start, bound.size)
                           : std::string_view(bound.text, bound.size);
}

void RecordBinder::copyField(std::size_t field, SqlValue& value) const {
    const Bound& bound = fields_[field];
    switch (bound.kind) {
        case Bound::Kind::Null:
            value = std::monostate{};
            break;
        case Bound::Kind::Integer:
            value = bound.integer;
            break;
        case Bound::Kind::Real:
            value = bound.real;
            break;
        case Bound::Kind::Text:
            // An existing string is assigned in place, which reuses its capacity instead of
            // allocating a new one.
            if (auto* text = std::get_if<std::string>(&value)) {
                text->assign(textOf(bound));
            } else {
                value.emplace<std::string>(textOf(bound));
            }
            break;
    }
}

}  // namespace zev::sqlite
