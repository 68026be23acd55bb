/*
 * Splits a window layout's text into lines of words. splitLines cuts the text at each newline and
 * hands each piece to splitLine, which measures the indent and then calls readToken for each word;
 * readToken uses readQuoted for a quoted word or a quoted value. The position `at` is shared by
 * reference all the way down, so each reader resumes where the one before stopped.
 */
#include "runtime/ui/layout_tokens.h"

namespace zev::layout {
namespace {

constexpr int kTabWidth = 4;

// '\r' counts as a blank, so a line ending in "\r\n" leaves no stray character in its last word.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads a quoted text starting at the opening quote; `at` ends past the closing one.
std::optional<std::string> readQuoted(std::string_view line, std::size_t& at) {
    std::string text;
    for (++at; at < line.size(); ++at) {
        if (line[at] != '"') {
            text += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
            text += '"';
            ++at;
        } else {
            ++at;
            return text;
        }
    }
    return std::nullopt;
}

// The caller has skipped blanks, so `at` points at the word's first character. A bare word ends at
// a blank or '=', so "tip=Aceptar" gives key "tip" and text "Aceptar".
std::optional<Token> readToken(std::string_view line, std::size_t& at) {
    Token token;
    if (line[at] == '"') {
        auto text = readQuoted(line, at);
        if (!text) {
            return std::nullopt;
        }
        token.text = std::move(*text);
        token.quoted = true;
        return token;
    }
    const std::size_t start = at;
    while (at < line.size() && !isBlank(line[at]) && line[at] != '=') {
        ++at;
    }
    if (at < line.size() && line[at] == '=') {
        token.key = std::string(line.substr(start, at - start));
        ++at;
        if (at < line.size() && line[at] == '"') {
            auto value = readQuoted(line, at);
            if (!value) {
                return std::nullopt;
            }
            token.text = std::move(*value);
            token.quoted = true;
            return token;
        }
        const std::size_t valueStart = at;
        while (at < line.size() && !isBlank(line[at])) {
            ++at;
        }
        token.text = std::string(line.substr(valueStart, at - valueStart));
        return token;
    }
    token.text = std::string(line.substr(start, at - start));
    return token;
}

std::optional<Line> splitLine(std::string_view text, int number, std::string* error) {
    Line line;
    line.number = number;
    std::size_t at = 0;
    // Each tab adds 4 and each other blank adds 1, so "\t  x" has an indent of 6.
    for (; at < text.size() && isBlank(text[at]); ++at) {
        line.indent += text[at] == '\t' ? kTabWidth : 1;
    }
    while (at < text.size()) {
        // A '#' is only a comment where a word starts; inside a word, as in "a#b", it is part of
        // that word.
        if (text[at] == '#') {
            break;
        }
        auto token = readToken(text, at);
        if (!token) {
            if (error != nullptr) {
                *error = "line " + std::to_string(number) + ": unclosed quote";
            }
            return std::nullopt;
        }
        line.tokens.push_back(std::move(*token));
        while (at < text.size() && isBlank(text[at])) {
            ++at;
        }
    }
    return line;
}

}  // namespace

std::optional<std::vector<Line>> splitLines(std::string_view layout, std::string* error) {
    std::vector<Line> lines;
    int number = 0;
    while (!layout.empty()) {
        const std::size_t end = layout.find('\n');
        const std::string_view text = layout.substr(0, end);
        layout = end == std::string_view::npos ? std::string_view{} : layout.substr(end + 1);
        // The number goes up for every line, including empty and comment-only lines, so a
        // message's line number matches the text.
        auto line = splitLine(text, ++number, error);
        if (!line) {
            return std::nullopt;
        }
        if (!line->tokens.empty()) {
            lines.push_back(std::move(*line));
        }
    }
    return lines;
}

}  // namespace zev::layout
