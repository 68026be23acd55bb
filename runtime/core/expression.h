#pragma once
// The filter expressions of list views, such as
//
//   EMP:PROVEEDOROBRA = 1 AND (UPPER(EMP:RAZONSOCIAL) >= 'A') AND (SUB(EMP:RUT,1,3) = '211')
//
// parsed once, then evaluated against the calling thread's bindings (see bindings.h) or
// compiled to an SQLite WHERE clause that selects the same rows.
//
// The language:
//   - comparisons = <> < <= > >=, and ~= (not equal), ~< (not less), ~> (not greater);
//   - AND, OR, NOT and a prefix ~ (not), parentheses. From tightest to loosest: a value,
//     a comparison, NOT, AND, OR; NOT takes the comparison or parenthesised group after it;
//   - texts in single or double quotes, the quote written twice inside ('O''Neil'); numbers
//     with an optional minus and decimals;
//   - names of the bindings ("EMP:RUT", "L:TOTAL"), which must be bound when parsing;
//   - UPPER(s), SUB(s, start, length), LEFT(s), LEFT(s, length), INSTRING(sub, s, step,
//     start) and FORMAT(value, @picture), as expression_functions.h describes them.
// Words and function names ignore case. Values compare as expression_functions.h says: texts
// in Windows-1252 order ignoring trailing blanks, a text that reads as a number numerically
// against a number. A number is true when it is not 0, a text when it is not blank.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/value.h"

namespace zev {

namespace expression_detail {
struct Node;
}

// A text as a quoted literal of the language ('O''Neil'): the quotes inside doubled.
std::string quotedLiteral(std::string_view text);

class Expression {
public:
    // nullopt with a Spanish reason in *error ("Nombre desconocido: EMP:XX", "Se esperaba ')'
    // en la posición 17", ...).
    static std::optional<Expression> parse(std::string_view text, std::string* error = nullptr);

    // The value against the calling thread's bindings now; comparisons, AND, OR and NOT give
    // 1 or 0. Throws std::logic_error when a name is no longer bound.
    Value evaluate() const;
    // evaluate() as a truth value.
    bool test() const;

    // A WHERE condition for SQLite and the values of its '?' parameters, in order. The text
    // holds no value of the expression: every literal, and the current value of every name that
    // is not a column, is a parameter. Needs the functions and collation that
    // registerExpressionFunctions() (runtime/tables/expression_sql_functions.h) registers;
    // columns must hold UTF-8 text without trailing blanks, or numbers.
    struct Sql {
        std::string where;
        std::vector<Value> parameters;
    };
    // `column(name)` gives the SQL column for a binding name (in upper case, "EMP:RUT" ->
    // "\"RUT\"") that is a column of the table being read, and nullopt for any other name.
    // nullopt, with the reason in *error, when a name is no longer bound.
    std::optional<Sql> toSql(
        const std::function<std::optional<std::string>(std::string_view name)>& column,
        std::string* error = nullptr) const;

private:
    explicit Expression(std::shared_ptr<const expression_detail::Node> root)
        : root_(std::move(root)) {}

    std::shared_ptr<const expression_detail::Node> root_;  // shared by copies, never changed
};

}  // namespace zev
