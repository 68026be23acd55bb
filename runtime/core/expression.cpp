/*
 * Puts the parser, evaluator and SQL compiler behind Expression. parse builds the node tree once
 * and holds it through a shared pointer to a const node, and evaluate, test and toSql only read
 * that tree. parse and toSql pass any failure reason out through the optional error pointer.
 */
#include "runtime/core/expression.h"

#include "runtime/core/expression_evaluator.h"
#include "runtime/core/expression_functions.h"
#include "runtime/core/expression_parser.h"
#include "runtime/core/expression_sql.h"

namespace zev {

std::optional<Expression> Expression::parse(std::string_view text, std::string* error) {
    std::string reason;
    auto root = expression_detail::parseExpression(text, reason);
    if (!root) {
        if (error != nullptr) {
            *error = std::move(reason);
        }
        return std::nullopt;
    }
    return Expression(std::make_shared<const expression_detail::Node>(std::move(*root)));
}

Value Expression::evaluate() const {
    return expression_detail::evaluateNode(*root_);
}

bool Expression::test() const {
    return expression_functions::isTrue(evaluate());
}

std::optional<Expression::Sql> Expression::toSql(
    const std::function<std::optional<std::string>(std::string_view name)>& column,
    std::string* error) const {
    std::string reason;
    auto sql = expression_detail::compileSql(*root_, column, reason);
    if (!sql && error != nullptr) {
        *error = std::move(reason);
    }
    return sql;
}

std::string quotedLiteral(std::string_view text) {
    std::string quoted = "'";
    // Each single quote is written twice, so O'Neil becomes 'O''Neil'; double quotes stay as they
    // are.
    for (const char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return quoted + "'";
}

}  // namespace zev
