/*
 * Packs a sequence place, or a whole driver state, into a byte blob and reads it back. Each blob
 * starts with its mark. The place follows: the key as int32, the anchor as one byte, the identity
 * as int64, then the values as a count and, for each value, a presence byte plus its text when
 * present. A state adds the current record and the watching flag after the place. Decoding reads
 * the same fields in the same order. It gives nullopt when the mark differs or the reader does not
 * report the blob complete.
 */
#include "runtime/remote/remote_position.h"

#include "runtime/core/byte_stream.h"

namespace zev::remote {
namespace {

// Marks that tell these blobs from the local driver's.
constexpr char kPositionMark = 'p';
constexpr char kStateMark = 's';

class Writer : public ByteWriter {
public:
    void putValues(const Params& values) {
        put(static_cast<std::uint32_t>(values.size()));
        for (const Param& value : values) {
            put(static_cast<std::uint8_t>(value.has_value()));
            if (value) {
                putText(*value);
            }
        }
    }
    void putPlace(const SequencePlace& place) {
        put(static_cast<std::int32_t>(place.key));
        put(static_cast<std::uint8_t>(place.anchor));
        put(place.identity);
        putValues(place.values);
    }
};

class Reader : public ByteReader {
public:
    using ByteReader::ByteReader;

    Params getValues() {
        Params values;
        const auto count = get<std::uint32_t>();
        // The loop stops as soon as the reader is broken, so a damaged count does not keep adding
        // values.
        for (std::uint32_t i = 0; i < count && !broken(); ++i) {
            if (get<std::uint8_t>() == 0) {
                values.emplace_back(std::nullopt);
                continue;
            }
            values.emplace_back(getText());
        }
        return values;
    }
    SequencePlace getPlace() {
        SequencePlace place;
        place.key = get<std::int32_t>();
        const auto anchor = get<std::uint8_t>();
        // A byte above AfterRecord names no Anchor. Marking the reader broken keeps the place from
        // being accepted once complete() is checked.
        if (anchor > static_cast<std::uint8_t>(Anchor::AfterRecord)) {
            markBroken();
        }
        place.anchor = static_cast<Anchor>(anchor);
        place.identity = get<std::int64_t>();
        place.values = getValues();
        return place;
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
    // The order of these fields must match the reads in decodeState exactly.
    writer.put(static_cast<std::uint8_t>(state.current.present));
    writer.put(state.current.identity);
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
    // Read in the order encodeState writes them: place, presence, identity, change counter,
    // values, watching.
    state.place = reader.getPlace();
    state.current.present = reader.getFlag();
    state.current.identity = reader.get<std::int64_t>();
    state.current.changes = reader.get<std::int64_t>();
    state.current.values = reader.getValues();
    state.watching = reader.getFlag();
    return reader.complete() ? std::optional(std::move(state)) : std::nullopt;
}

}  // namespace zev::remote
