#pragma once
// The words of one line of a window layout (see window_layout.h).
//
// Words are separated by blanks. A word in double quotes may hold blanks; a quote inside it is
// written twice ("Dijo ""hola"""). A word of the form key=value may quote its value
// (tip="Aceptar Operacion"). Everything from a # that starts a word is a comment.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev::layout {

struct Token {
    std::string text;     // without the quotes; for key=value, the value
    std::string key;      // empty unless the word was key=value
    bool quoted = false;  // the word (or its value) was in quotes
};

struct Line {
    int number = 0;  // 1-based, for messages
    int indent = 0;  // blanks before the first word (a tab counts as 4)
    std::vector<Token> tokens;
};

// The lines that hold words, in order. nullopt, with the reason in *error, for an unclosed quote.
std::optional<std::vector<Line>> splitLines(std::string_view layout, std::string* error);

}  // namespace zev::layout
