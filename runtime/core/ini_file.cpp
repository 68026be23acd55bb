#include "runtime/core/ini_file.h"

#include <mutex>

#include "runtime/core/file_replace.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

std::error_code invalidArgument() {
    return std::make_error_code(std::errc::invalid_argument);
}

}  // namespace

std::error_code IniFile::load(IniText& text) const {
    std::string bytes;
    const auto error = readWholeFile(path_, bytes);
    text = IniText(text::isValidUtf8(bytes) ? std::move(bytes) : text::toUtf8(bytes));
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
    if (!text::isValidUtf8(section) || !text::isValidUtf8(key) || !text::isValidUtf8(value) ||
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
