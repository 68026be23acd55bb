#pragma once
// The tree a filter expression parses into (see expression.h). Built once by the parser and
// never changed afterwards, so every copy of an Expression shares it.

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/picture.h"
#include "runtime/core/value.h"

namespace zev::expression_detail {

// `~<` is GreaterOrEqual, `~>` LessOrEqual and `~=` NotEqual: the parser reduces the negated
// forms to these six.
enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

enum class Function { Upper, Sub, Left, InString, Format };

struct Node {
    enum class Kind { Literal, Name, Compare, And, Or, Not, Call };

    Kind kind = Kind::Literal;
    Value literal;                   // Literal
    std::string name;                // Name, in upper case
    Comparison comparison{};         // Compare
    Function function{};             // Call
    std::optional<Picture> picture;  // Call of FORMAT: its second argument
    std::string pictureToken;        // ... as written, "@d6"
    std::vector<Node> operands;      // Compare: 2; And, Or: 2 or more; Not: 1; Call: arguments
};

}  // namespace zev::expression_detail
