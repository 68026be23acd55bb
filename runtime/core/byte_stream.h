#pragma once
// Plain values written one after another into a byte string and read back in the same order:
// what the drivers' opaque position and state blobs are made of.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zev {

class ByteWriter {
public:
    template <typename T>
    void put(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }
    // A length, then the bytes.
    void putText(std::string_view text) {
        put(static_cast<std::uint32_t>(text.size()));
        out_ += text;
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Reads what ByteWriter wrote; any read past the end marks the bytes as not ours.
class ByteReader {
public:
    explicit ByteReader(std::string_view in) : in_(in) {}

    template <typename T>
    T get() {
        T value{};
        if (in_.size() < sizeof(T)) {
            broken_ = true;
            return value;
        }
        std::memcpy(&value, in_.data(), sizeof(T));
        in_.remove_prefix(sizeof(T));
        return value;
    }
    std::string getText() {
        const auto size = get<std::uint32_t>();
        if (in_.size() < size) {
            broken_ = true;
            return {};
        }
        std::string text(in_.substr(0, size));
        in_.remove_prefix(size);
        return text;
    }
    bool getFlag() { return get<std::uint8_t>() != 0; }
    void markBroken() { broken_ = true; }
    bool broken() const { return broken_; }
    // Every byte read and nothing missing.
    bool complete() const { return !broken_ && in_.empty(); }

private:
    std::string_view in_;
    bool broken_ = false;
};

}  // namespace zev
