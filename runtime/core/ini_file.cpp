#include "runtime/core/ini_file.h"

#include <mutex>

#include "runtime/core/file_replace.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

// Length of the UTF-8 sequence a lead byte opens, 0 for a byte that cannot open one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

struct ByteRange {
    unsigned char low;
    unsigned char high;
};

// Where the byte after a lead byte must lie, which rules out overlong forms, surrogates and
// code points past U+10FFFF.
ByteRange secondByteRange(unsigned char lead) {
    switch (lead) {
        case 0xE0:
            return {0xA0, 0xBF};
        case 0xED:
            return {0x80, 0x9F};
        case 0xF0:
            return {0x90, 0xBF};
        case 0xF4:
            return {0x80, 0x8F};
        default:
            return {0x80, 0xBF};
    }
}

bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t length = sequenceLength(lead);
        if (length == 0 || i + length > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto range = k == 1 ? secondByteRange(lead) : ByteRange{0x80, 0xBF};
            const auto byte = static_cast<unsigned char>(s[i + k]);
            if (byte < range.low || byte > range.high) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::error_code invalidArgument() {
    return std::make_error_code(std::errc::invalid_argument);
}

}  // namespace

std::error_code IniFile::load(IniText& text) const {
    std::string bytes;
    const auto error = readWholeFile(path_, bytes);
    text = IniText(isUtf8(bytes) ? std::move(bytes) : text::toUtf8(bytes));
    return error;
}

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
    IniText text;
    (void)load(text);  // a file that cannot be read reads as empty, as a missing one
    const auto value = text.find(section, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::string IniFile::read(std::string_view section, std::string_view key,
                          std::string_view fallback) const {
    return read(section, key).value_or(std::string(fallback));
}

std::vector<std::string> IniFile::sections() const {
    IniText text;
    (void)load(text);  // a file that cannot be read reads as empty, as a missing one
    return text.sections();
}

std::vector<IniEntry> IniFile::entries(std::string_view section) const {
    IniText text;
    (void)load(text);  // a file that cannot be read reads as empty, as a missing one
    return text.entries(section);
}

std::error_code IniFile::write(std::string_view section, std::string_view key,
                               std::string_view value) const {
    if (!isUtf8(section) || !isUtf8(key) || !isUtf8(value) ||
        !IniText::canStore(section, key, value)) {
        return invalidArgument();
    }
    std::lock_guard lock(fileMutex(path_));
    IniText text;
    if (auto error = load(text)) {
        return error;
    }
    text.set(section, key, value);
    return replaceWholeFile(path_, text.text());
}

std::error_code IniFile::remove(std::string_view section, std::string_view key) const {
    std::lock_guard lock(fileMutex(path_));
    IniText text;
    if (auto error = load(text)) {
        return error;
    }
    if (!text.remove(section, key)) {
        return {};
    }
    return replaceWholeFile(path_, text.text());
}

}  // namespace zev
