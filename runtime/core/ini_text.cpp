/*
 * Reads and edits the INI text held in IniText::text_ by walking it line by line. LineReader cuts
 * the text at each LF, skipping a leading byte order mark, and classify marks each line as a
 * section header, an entry or neither, keeping views into the text for its name and value. Readers
 * track whether the current header matches the wanted section; set and remove find lines the same
 * way and then splice text_ at byte offsets taken from those views, so the views must be used
 * before text_ changes.
 */
#include "runtime/core/ini_text.h"

#include "runtime/core/ini_names.h"

namespace zev {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text without the blanks and tabs around it. An all-blank text gives the empty view at its
// end, so that a value's position in the file is known even when the value is empty.
std::string_view trimBlanks(std::string_view s) {
    // Example: "  ab \t" gives first 2 and last non-blank 3, so the view is the two characters
    // "ab".
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return s.substr(s.size());
    }
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

enum class LineKind { kOther, kSection, kEntry };

// The views point into the text the LineReader was given, so a Line is valid only until that text
// changes; begin and next are the byte offsets that set and remove splice at.
struct Line {
    std::size_t begin = 0;
    std::size_t next = 0;  // where the following line begins
    std::string_view raw;  // without the LF, with any CR
    LineKind kind = LineKind::kOther;
    std::string_view name;  // section name or key
    std::string_view value;

    bool terminated() const { return next > begin + raw.size(); }
};

// The CR goes first so that "k=v\r" yields the value "v" rather than "v\r".
void classify(Line& line) {
    std::string_view content = line.raw;
    if (content.ends_with('\r')) {
        content.remove_suffix(1);
    }
    const std::string_view s = trimBlanks(content);
    if (s.empty() || s.front() == ';') {
        return;
    }
    // "[ Main ] x" names the section "Main" and ignores what follows "]"; a "[" line without "]"
    // stays kOther and is not read as an entry either.
    if (s.front() == '[') {
        const auto close = s.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::kSection;
            line.name = trimBlanks(s.substr(1, close - 1));
        }
        return;
    }
    // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c", while "=x" has an
    // empty key and stays kOther.
    const auto equals = s.find('=');
    if (equals == std::string_view::npos || trimBlanks(s.substr(0, equals)).empty()) {
        return;
    }
    line.kind = LineKind::kEntry;
    line.name = trimBlanks(s.substr(0, equals));
    line.value = trimBlanks(s.substr(equals + 1));
}

class LineReader {
public:
    explicit LineReader(std::string_view text)
        : text_(text), pos_(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

    bool next(Line& line) {
        if (pos_ >= text_.size()) {
            return false;
        }
        const auto lf = text_.find('\n', pos_);
        const std::size_t end = lf == std::string_view::npos ? text_.size() : lf;
        line = Line{};
        line.begin = pos_;
        line.raw = text_.substr(pos_, end - pos_);
        line.next = lf == std::string_view::npos ? end : end + 1;
        classify(line);
        pos_ = line.next;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_;
};

// New lines follow the file's own convention, judged by its first line.
std::string_view newlineOf(std::string_view text) {
    const auto lf = text.find('\n');
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// What ends an unterminated last line: only the LF when it already ends with a CR.
std::string_view terminatorAfter(std::string_view text) {
    if (text.empty() || text.ends_with('\n')) {
        return "";
    }
    // "a=1\r" gets just "\n"; "a=1" in a file whose first line ends in CRLF gets "\r\n". An empty
    // text gets nothing, so an appended section starts on the first line.
    return text.ends_with('\r') ? "\n" : newlineOf(text);
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Every line of `key` in `section`, in file order: the first is the one read, and removing
// an entry removes them all.
std::vector<Line> entryLines(std::string_view text, std::string_view section,
                             std::string_view key) {
    // Trimmed because classify trims the names it reads. inside is recomputed at each header, so
    // every repeated occurrence of the section is searched, and entries before the first header
    // never match.
    section = trimBlanks(section);
    key = trimBlanks(key);
    std::vector<Line> lines;
    LineReader reader(text);
    bool inside = false;
    for (Line line; reader.next(line);) {
        if (line.kind == LineKind::kSection) {
            inside = sameNameIgnoringCase(line.name, section);
        } else if (inside && line.kind == LineKind::kEntry &&
                   sameNameIgnoringCase(line.name, key)) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

std::optional<std::string_view> IniText::find(std::string_view section,
                                              std::string_view key) const {
    const auto lines = entryLines(text_, section, key);
    return lines.empty() ? std::nullopt : std::optional<std::string_view>(lines.front().value);
}

std::vector<std::string> IniText::sections() const {
    std::vector<std::string> names;
    LineReader reader(text_);
    for (Line line; reader.next(line);) {
        if (line.kind != LineKind::kSection) {
            continue;
        }
        // Linear search over the names kept so far; the first spelling wins, so "[Main]" then
        // "[MAIN]" gives just "Main".
        bool known = false;
        for (const auto& name : names) {
            known = known || sameNameIgnoringCase(name, line.name);
        }
        if (!known) {
            names.emplace_back(line.name);
        }
    }
    return names;
}

std::vector<IniEntry> IniText::entries(std::string_view section) const {
    section = trimBlanks(section);
    std::vector<IniEntry> found;
    LineReader reader(text_);
    bool inside = false;
    for (Line line; reader.next(line);) {
        if (line.kind == LineKind::kSection) {
            inside = sameNameIgnoringCase(line.name, section);
            continue;
        }
        if (!inside || line.kind != LineKind::kEntry) {
            continue;
        }
        // Keys already taken, even in an earlier occurrence of the section, are skipped, so each
        // key keeps the value find would return.
        bool known = false;
        for (const auto& entry : found) {
            known = known || sameNameIgnoringCase(entry.key, line.name);
        }
        if (!known) {
            found.push_back({std::string(line.name), std::string(line.value)});
        }
    }
    return found;
}

bool IniText::canStore(std::string_view section, std::string_view key, std::string_view value) {
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) {
        return false;
    }
    key = trimBlanks(key);
    // Each condition mirrors classify: "]" would cut the section name short, "=" would split the
    // key, and a key starting with "[" or ";" would read as a header or a comment.
    return trimBlanks(section).find(']') == std::string_view::npos && !key.empty() &&
           key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';';
}

void IniText::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    // The entry's line when it exists, else the line to add it after: the last entry of the
    // section's first occurrence, or its header.
    std::optional<Line> existing;
    std::optional<Line> anchor;
    LineReader reader(text_);
    bool inside = false;
    bool inFirstOccurrence = false;
    // The scan stops at the first matching entry, which may lie in a later occurrence of the
    // section; anchor only moves within the first occurrence.
    for (Line line; reader.next(line) && !existing;) {
        if (line.kind == LineKind::kSection) {
            inside = sameNameIgnoringCase(line.name, section);
            inFirstOccurrence = inside && !anchor;
            if (inFirstOccurrence) {
                anchor = line;
            }
        } else if (inside && line.kind == LineKind::kEntry) {
            if (sameNameIgnoringCase(line.name, key)) {
                existing = line;
            } else if (inFirstOccurrence) {
                anchor = line;
            }
        }
    }
    const std::string newline(newlineOf(text_));
    if (existing) {
        // The value view points into text_, so the pointer difference is its byte offset; an empty
        // value's view sits right after the trimmed "=", so "k=\r\n" gets the new value before its
        // CR.
        const auto offset = static_cast<std::size_t>(existing->value.data() - text_.data());
        text_.replace(offset, existing->value.size(), value);
    } else if (anchor) {
        // When the anchor is an unterminated last line, as in "[S]\r\na=1", before ends in "1" and
        // the terminator "\r\n" goes in ahead of "k=v\r\n".
        const std::string_view before = std::string_view(text_).substr(0, anchor->next);
        std::string added(terminatorAfter(before));
        added.append(key).append("=").append(value).append(newline);
        text_.insert(anchor->next, added);
    } else {
        // No such section: the trimmed header and entry are appended after ending any unterminated
        // last line.
        std::string added(terminatorAfter(text_));
        added.append("[").append(section).append("]").append(newline);
        added.append(key).append("=").append(value).append(newline);
        text_ += added;
    }
}

bool IniText::remove(std::string_view section, std::string_view key) {
    const auto doomed = entryLines(text_, section, key);
    // From the last, so that the offsets of the earlier ones stay valid.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        text_.erase(it->begin, it->next - it->begin);
    }
    return !doomed.empty();
}

}  // namespace zev
