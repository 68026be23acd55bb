#pragma once
// Reads a filter expression (see expression.h) into its tree. Names are checked against the
// calling thread's bindings and picture tokens against Picture::parse now, so an expression
// that parses can be evaluated and compiled without failing on its text later.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/expression_node.h"

namespace zev::expression_detail {

// Deeper nesting of parentheses, NOT and function calls than this is refused, so that neither
// the parser nor the evaluator can run out of stack on a hostile text.
inline constexpr int kMaxNesting = 200;

// The tree of `text`; nullopt with the reason, in Spanish, in `error`.
std::optional<Node> parseExpression(std::string_view text, std::string& error);

}  // namespace zev::expression_detail
