/*
 * Splits a filter expression into tokens one at a time: each call to next() skips blanks and picks
 * a reader by the first character that follows. Each reader moves pos_ past its token before
 * calling make(), because make() spells the token as the bytes from its start up to pos_. Errors
 * do not throw. A bad character, a bad number or an unclosed quote comes back as an Invalid token
 * that carries its Spanish message, and the caller decides what to do with it.
 */
#include "runtime/core/expression_lexer.h"

#include "runtime/core/text.h"

namespace zev::expression_detail {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameCharacter(char c) {
    return isLetter(c) || isDigit(c) || c == ':';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isPatternEnd(char c) {
    return c == 'P' || c == 'p';
}

}  // namespace

Token Lexer::next() {
    // Once pos_ reaches the end, at() gives '\0', which is not a blank, so every later call
    // returns End again.
    while (isBlank(at(pos_))) {
        ++pos_;
    }
    const std::size_t start = pos_;
    if (start >= text_.size()) {
        return make(Token::Kind::End, start);
    }
    const char c = text_[start];
    if (c == '\'' || c == '"') {
        return quoted(start);
    }
    // Numbers are tried before the other readers because a '-' or '.' starts no other token; a '-'
    // that startsNumber rejects, as in "-x", falls through to the invalid-character case.
    if (startsNumber(start)) {
        return number(start);
    }
    if (isLetter(c)) {
        return word(start);
    }
    if (c == '@') {
        return picture(start);
    }
    if (c == '=' || c == '<' || c == '>' || c == '~') {
        return comparison(start);
    }
    // pos_ moves first so that make() spells these tokens, and the invalid character, as one byte.
    pos_ = start + 1;
    switch (c) {
        case '(':
            return make(Token::Kind::Open, start);
        case ')':
            return make(Token::Kind::Close, start);
        case ',':
            return make(Token::Kind::Comma, start);
        default:
            return invalid(start, "Carácter no válido «" +
                                      std::string(text::firstChars(text_.substr(start), 1)) + "»");
    }
}

std::size_t Lexer::position(std::size_t offset) const {
    // Offsets count bytes but positions count characters: after "ñ " (three bytes, two characters)
    // a token at offset 3 is at position 3.
    return text::charCount(text_.substr(0, offset)) + 1;
}

// 'text' or "text"; the quote written twice stands for itself.
Token Lexer::quoted(std::size_t start) {
    const char quote = text_[start];
    std::string content;
    std::size_t i = start + 1;
    for (;; ++i) {
        // An unclosed quote leaves pos_ at the end, so the Invalid token spells the whole rest of
        // the text and the next call returns End.
        if (i >= text_.size()) {
            pos_ = text_.size();
            return invalid(start, "Falta la comilla que cierra el texto");
        }
        if (text_[i] == quote) {
            // A doubled quote adds one quote and skips the second, so 'it''s' reads as it's; the
            // other kind of quote is kept as it is.
            if (at(i + 1) != quote) {
                break;
            }
            ++i;
        }
        content += text_[i];
    }
    pos_ = i + 1;
    Token token = make(Token::Kind::Text, start);
    token.value = Value::text(std::move(content));
    return token;
}

// A digit, or a minus or point before a digit or point: no other token starts with those.
bool Lexer::startsNumber(std::size_t start) const {
    const char c = text_[start];
    const char following = at(start + 1);
    return isDigit(c) || ((c == '-' || c == '.') && (isDigit(following) || following == '.'));
}

Token Lexer::number(std::size_t start) {
    std::size_t end = start + 1;
    // Only digits and points are taken, and readNumber judges the run however many points it
    // holds; "1e5" stops at 'e', giving the number 1 and then the name e5.
    while (isDigit(at(end)) || at(end) == '.') {
        ++end;
    }
    pos_ = end;
    double n = 0;
    const std::string_view spelling = text_.substr(start, end - start);
    if (!readNumber(spelling, n)) {
        return invalid(start, "Número no válido «" + std::string(spelling) + "»");
    }
    Token token = make(Token::Kind::Number, start);
    token.value = Value::number(n);
    return token;
}

// A name, or one of the words AND, OR and NOT.
Token Lexer::word(std::size_t start) {
    std::size_t end = start;
    // Digits and ':' may follow the first letter. Keywords must match the whole spelling, in any
    // case, so "and" is AND but "ANDY" is a name.
    while (isNameCharacter(at(end))) {
        ++end;
    }
    pos_ = end;
    const std::string_view spelling = text_.substr(start, end - start);
    if (text::equalsIgnoringAsciiCase(spelling, "AND")) {
        return make(Token::Kind::And, start);
    }
    if (text::equalsIgnoringAsciiCase(spelling, "OR")) {
        return make(Token::Kind::Or, start);
    }
    if (text::equalsIgnoringAsciiCase(spelling, "NOT")) {
        return make(Token::Kind::Not, start);
    }
    return make(Token::Kind::Name, start);
}

// '@' and a picture token: a pattern runs to its closing P, whatever it holds; any other
// picture ends at a blank, a comma or a ')' that closes no '(' of its own ("@n(12.2)").
Token Lexer::picture(std::size_t start) {
    std::size_t end = start + 1;
    if (isPatternEnd(at(end))) {
        ++end;
        while (end < text_.size() && !isPatternEnd(text_[end])) {
            ++end;
        }
        // With no closing P or p, the pattern runs to the end of the text.
        end = std::min(end + 1, text_.size());
    } else {
        bool parenthesisOpen = false;
        // parenthesisOpen is one flag and not a depth: '(' sets it and ')' clears it, so in
        // "@n(12.2))" the first ')' belongs to the picture and the second ends it.
        for (; end < text_.size() && !isBlank(text_[end]) && text_[end] != ','; ++end) {
            if (text_[end] == ')' && !parenthesisOpen) {
                break;
            }
            parenthesisOpen = (parenthesisOpen || text_[end] == '(') && text_[end] != ')';
        }
    }
    pos_ = end;
    return make(Token::Kind::Picture, start);
}

// = <> < <= > >= and the negated ~= ~< ~>; a '~' before anything else is NOT.
Token Lexer::comparison(std::size_t start) {
    const char first = text_[start];
    const char second = at(start + 1);
    struct Spelling {
        char first;
        char second;  // '\0' for a one-character operator
        Comparison comparison;
    };
    // The first entry that matches wins, and two-character spellings come before the one-character
    // ones, so "<=" is never read as "<" followed by "=".
    static constexpr Spelling kSpellings[] = {
        {'<', '>', Comparison::NotEqual},       {'<', '=', Comparison::LessOrEqual},
        {'>', '=', Comparison::GreaterOrEqual}, {'~', '=', Comparison::NotEqual},
        {'~', '<', Comparison::GreaterOrEqual}, {'~', '>', Comparison::LessOrEqual},
        {'=', '\0', Comparison::Equal},         {'<', '\0', Comparison::Less},
        {'>', '\0', Comparison::Greater},
    };
    for (const Spelling& spelling : kSpellings) {
        if (spelling.first == first && (spelling.second == '\0' || spelling.second == second)) {
            pos_ = start + (spelling.second == '\0' ? 1 : 2);
            Token token = make(Token::Kind::Compare, start);
            token.comparison = spelling.comparison;
            return token;
        }
    }
    // A '~' followed by none of '=', '<' and '>' is a one-byte NOT.
    pos_ = start + 1;
    return make(Token::Kind::Not, start);
}

Token Lexer::make(Token::Kind kind, std::size_t start) const {
    Token token;
    token.kind = kind;
    token.offset = start;
    token.spelling = text_.substr(start, pos_ - start);
    return token;
}

Token Lexer::invalid(std::size_t start, std::string error) const {
    Token token = make(Token::Kind::Invalid, start);
    token.error = std::move(error);
    return token;
}

}  // namespace zev::expression_detail
