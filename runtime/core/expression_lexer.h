#pragma once
// The tokens of a filter expression (see expression.h): quoted texts, numbers, names, picture
// tokens after '@', parentheses, commas, comparisons and the words AND, OR and NOT.

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/core/expression_node.h"
#include "runtime/core/value.h"

namespace zev::expression_detail {

struct Token {
    enum class Kind {
        End,
        Text,
        Number,
        Name,
        Picture,
        Open,
        Close,
        Comma,
        Compare,
        Not,  // NOT or a '~' that does not start a comparison
        And,
        Or,
        Invalid,
    };

    Kind kind = Kind::End;
    std::string_view spelling;  // as written
    std::size_t offset = 0;     // bytes from the start of the text
    Value value;                // Text and Number
    Comparison comparison{};    // Compare
    std::string error;          // Invalid: why, in Spanish
};

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // The next token; End at the end of the text and from then on.
    Token next();
    // The 1-based character position of a token's offset, for messages.
    std::size_t position(std::size_t offset) const;

private:
    bool startsNumber(std::size_t start) const;
    Token quoted(std::size_t start);
    Token number(std::size_t start);
    Token word(std::size_t start);
    Token picture(std::size_t start);
    Token comparison(std::size_t start);
    Token make(Token::Kind kind, std::size_t start) const;
    Token invalid(std::size_t start, std::string error) const;
    char at(std::size_t offset) const { return offset < text_.size() ? text_[offset] : '\0'; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace zev::expression_detail
