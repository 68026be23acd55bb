#pragma once
// The text of an INI file and the edits the configuration makes to it.
//
// Classic semantics: "[section]" lines open a section; "key=value" lines inside one are its
// entries. Sections and keys compare ignoring case; the blanks and tabs around a key, around a
// value, and a line's trailing CR are not part of them; anything else (commas, quotes, a leading
// "=") belongs to the value. Lines before the first section, comments (";...") and lines that
// are neither a section nor an entry are kept but never read. When a section or key occurs more
// than once, the first occurrence is the one read and updated.
//
// Edits splice the text in place, so every line they do not concern stays byte for byte as it
// was, however odd it is.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zev {

struct IniEntry {
    std::string key;
    std::string value;
};

class IniText {
public:
    IniText() = default;
    explicit IniText(std::string utf8) : text_(std::move(utf8)) {}

    const std::string& text() const { return text_; }

    // The value of the first entry `key` of the section; the view lives until the next edit.
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;

    // Every section name once, in file order, spelled as it first appears.
    std::vector<std::string> sections() const;
    // Every key of the section once, with the value a read would give, in file order.
    std::vector<IniEntry> entries(std::string_view section) const;

    // Whether a section, key and value can be written so that they read back as written: no line
    // breaks anywhere, a section without "]", and a non-empty key without "=" that does not start
    // a section line or a comment. Blanks around the names are ignored, as on reading.
    static bool canStore(std::string_view section, std::string_view key, std::string_view value);

    // Sets the entry (requires canStore): replaces the value of its first occurrence, else adds it
    // after the last entry of the section's first occurrence, else appends the section.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every occurrence of the entry in the section; false when there was none.
    bool remove(std::string_view section, std::string_view key);

private:
    std::string text_;
};

}  // namespace zev
