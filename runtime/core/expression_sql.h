#pragma once
// Compiles a filter expression's tree into the WHERE condition of Expression::toSql (see
// expression.h).
//
// Each comparison is written in the form that gives evaluate()'s answer: texts with
// COLLATE ZEV_TEXT, numbers plainly, and a number against a text through ZEV_COMPARE, unless
// the text is a parameter that reads as a number, which is then passed as that number. Types
// are known here: a name's from its binding, a literal's from itself, a function's from what
// it returns.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/expression.h"
#include "runtime/core/expression_node.h"

namespace zev::expression_detail {

std::optional<Expression::Sql> compileSql(
    const Node& root,
    const std::function<std::optional<std::string>(std::string_view name)>& column,
    std::string& error);

}  // namespace zev::expression_detail
