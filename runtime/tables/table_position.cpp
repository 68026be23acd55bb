/*
 * Turns sequence places and driver states into opaque byte strings and back. Each blob starts with
 * a mark character, 'P' for a position and 'S' for a state, so a decoder refuses a blob of the
 * other kind. Each value is preceded by a one-byte type tag, and each list by a 32-bit count. The
 * encoders and decoders must write and read the fields in the same order. A decoder returns
 * nullopt on a wrong mark, and also unless reader.complete() holds after every field has been
 * read.
 */
#include "runtime/tables/table_position.h"

#include "runtime/core/byte_stream.h"

namespace zev::sqlite {
namespace {

constexpr char kPositionMark = 'P';
constexpr char kStateMark = 'S';

// The tag bytes are the declaration order 0 to 3, so reordering these would change how blobs
// already saved decode.
enum class Tag : std::uint8_t { Null, Integer, Real, Text };

class Writer : public ByteWriter {
public:
    // Any alternative that is not an integer, a double or a string is written as Null and comes
    // back as monostate.
    void putValue(const SqlValue& value) {
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            put(static_cast<std::uint8_t>(Tag::Integer));
            put(*integer);
        } else if (const auto* real = std::get_if<double>(&value)) {
            put(static_cast<std::uint8_t>(Tag::Real));
            put(*real);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            put(static_cast<std::uint8_t>(Tag::Text));
            putText(*text);
        } else {
            put(static_cast<std::uint8_t>(Tag::Null));
        }
    }
    // The order key, anchor, rowid, values must match getPlace; the key is narrowed to 32 bits.
    void putPlace(const SequencePlace& place) {
        put(static_cast<std::int32_t>(place.key));
        put(static_cast<std::uint8_t>(place.anchor));
        put(place.rowid);
        putValues(place.values);
    }
    void putValues(const std::vector<SqlValue>& values) {
        put(static_cast<std::uint32_t>(values.size()));
        for (const SqlValue& value : values) {
            putValue(value);
        }
    }
};

class Reader : public ByteReader {
public:
    using ByteReader::ByteReader;

    SqlValue getValue() {
        switch (static_cast<Tag>(get<std::uint8_t>())) {
            case Tag::Integer:
                return get<std::int64_t>();
            case Tag::Real:
                return get<double>();
            case Tag::Text:
                return getText();
            case Tag::Null:
                return std::monostate{};
            // An unknown tag marks the reader broken and yields null, which also stops getValues'
            // loop.
            default:
                markBroken();
                return std::monostate{};
        }
    }
    SequencePlace getPlace() {
        SequencePlace place;
        place.key = get<std::int32_t>();
        const auto anchor = get<std::uint8_t>();
        // An anchor byte beyond AfterRecord is still cast, but the broken mark makes the caller's
        // complete() check reject the whole blob.
        if (anchor > static_cast<std::uint8_t>(Anchor::AfterRecord)) {
            markBroken();
        }
        place.anchor = static_cast<Anchor>(anchor);
        place.rowid = get<std::int64_t>();
        place.values = getValues();
        return place;
    }
    std::vector<SqlValue> getValues() {
        std::vector<SqlValue> values;
        const auto count = get<std::uint32_t>();
        // Checking broken stops a corrupt count from driving millions of failed reads.
        for (std::uint32_t i = 0; i < count && !broken(); ++i) {
            values.push_back(getValue());
        }
        return values;
    }
};

}  // namespace

TablePosition encodePosition(const SequencePlace& place) {
    Writer writer;
    writer.put(kPositionMark);
    writer.putPlace(place);
    return writer.take();
}

std::optional<SequencePlace> decodePosition(std::string_view blob) {
    Reader reader(blob);
    if (reader.get<char>() != kPositionMark) {
        return std::nullopt;
    }
    SequencePlace place = reader.getPlace();
    return reader.complete() ? std::optional(std::move(place)) : std::nullopt;
}

TableState encodeState(const DriverState& state) {
    Writer writer;
    writer.put(kStateMark);
    writer.putPlace(state.place);
    // Flags go out as one byte each, read back by getFlag in decodeState in this same field order.
    writer.put(static_cast<std::uint8_t>(state.current.present));
    writer.put(state.current.rowid);
    writer.put(state.current.changes);
    writer.putValues(state.current.values);
    writer.put(static_cast<std::uint8_t>(state.watching));
    return writer.take();
}

std::optional<DriverState> decodeState(std::string_view blob) {
    Reader reader(blob);
    if (reader.get<char>() != kStateMark) {
        return std::nullopt;
    }
    DriverState state;
    state.place = reader.getPlace();
    state.current.present = reader.getFlag();
    state.current.rowid = reader.get<std::int64_t>();
    state.current.changes = reader.get<std::int64_t>();
    state.current.values = reader.getValues();
    state.watching = reader.getFlag();
    return reader.complete() ? std::optional(std::move(state)) : std::nullopt;
}

}  // namespace zev::sqlite
