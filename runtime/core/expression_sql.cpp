/*
 * Translates an expression tree into an SQL condition and its list of bound parameters.
 * SqlCompiler walks the tree depth first and turns each node into a Fragment with its SQL text and
 * its type: number, text or truth. The type decides where a collation, a truth test or ZEV_COMPARE
 * is needed. Literals and names without a column become '?' placeholders, pushed onto parameters_
 * in the same order as their '?' appear in the text, and takeParameters() hands that list over.
 */
#include "runtime/core/expression_sql.h"

#include <utility>

#include "runtime/core/bindings.h"
#include "runtime/core/field.h"

namespace zev::expression_detail {
namespace {

using ColumnOf = std::function<std::optional<std::string>(std::string_view name)>;

// What an SQL fragment yields: a number, a text, or the 1 or 0 of a condition.
enum class SqlType { Number, Text, Truth };

struct Fragment {
    std::string sql;
    SqlType type = SqlType::Number;
    // Set only by parameter(), so that readAsNumber can rewrite that value in place.
    std::optional<std::size_t> parameter;  // when the fragment is one parameter: its index
};

struct CompileFailure {
    std::string reason;
};

std::string_view operatorOf(Comparison comparison) {
    switch (comparison) {
        case Comparison::Equal:
            return "=";
        case Comparison::NotEqual:
            return "<>";
        case Comparison::Less:
            return "<";
        case Comparison::LessOrEqual:
            return "<=";
        case Comparison::Greater:
            return ">";
        case Comparison::GreaterOrEqual:
            return ">=";
    }
    return "=";
}

// Each of these must exist as a function on the connection that runs the query.
std::string_view functionOf(Function function) {
    switch (function) {
        case Function::Upper:
            return "ZEV_UPPER";
        case Function::Sub:
            return "ZEV_SUB";
        case Function::Left:
            return "ZEV_LEFT";
        case Function::InString:
            return "ZEV_INSTRING";
        case Function::Format:
            return "ZEV_FORMAT";
    }
    return "";
}

// The condition "fragment is true" as evaluate() reads truth.
std::string truthOf(const Fragment& fragment) {
    // A truth is already a condition. A number is tested against 0, and a text against '' under
    // the ZEV_TEXT collation.
    switch (fragment.type) {
        case SqlType::Truth:
            return fragment.sql;
        case SqlType::Number:
            return "(" + fragment.sql + " <> 0)";
        case SqlType::Text:
            return "(" + fragment.sql + " COLLATE ZEV_TEXT <> '')";
    }
    return fragment.sql;
}

class SqlCompiler {
public:
    explicit SqlCompiler(const ColumnOf& column) : column_(column) {}

    Fragment compile(const Node& node) {
        switch (node.kind) {
            case Node::Kind::Literal:
                return parameter(node.literal);
            case Node::Kind::Name:
                return name(node);
            case Node::Kind::Compare:
                return comparison(node);
            case Node::Kind::And:
                return chain(node, " AND ");
            case Node::Kind::Or:
                return chain(node, " OR ");
            case Node::Kind::Not:
                // NOT takes its operand's truth, so NOT on a text column c becomes "(NOT (c
                // COLLATE ZEV_TEXT <> ''))".
                return {"(NOT " + truthOf(compile(node.operands[0])) + ")", SqlType::Truth, {}};
            case Node::Kind::Call:
                return call(node);
        }
        return {};
    }

    // Moves the list out, so call it once, after compile().
    std::vector<Value> takeParameters() { return std::move(parameters_); }

private:
    Fragment parameter(Value value) {
        const SqlType type = value.isText() ? SqlType::Text : SqlType::Number;
        parameters_.push_back(std::move(value));
        return {"?", type, parameters_.size() - 1};
    }

    Fragment name(const Node& node) {
        // A name bound at parse time must still be bound when the expression is compiled.
        const auto field = Bindings::ofThisThread().find(node.name);
        if (!field) {
            throw CompileFailure{"Nombre desconocido: " + node.name};
        }
        auto sql = column_(node.name);
        if (!sql) {
            // With no column, the field's value at compile time is bound as a parameter.
            return parameter(field->read());
        }
        return {std::move(*sql), isNumeric(field->type()) ? SqlType::Number : SqlType::Text, {}};
    }

    Fragment comparison(const Node& node) {
        Fragment a = compile(node.operands[0]);
        Fragment b = compile(node.operands[1]);
        const std::string_view op = operatorOf(node.comparison);
        const bool textA = a.type == SqlType::Text;
        const bool textB = b.type == SqlType::Text;
        if (textA && textB) {
            return truth("(" + a.sql + " COLLATE ZEV_TEXT " + std::string(op) + " " + b.sql + ")");
        }
        // Two non-texts, numbers or truths, compare plainly. In a mixed pair, a numeric column c
        // against the literal '12' rewrites the parameter to 12 and gives "(c = ?)", while against
        // 'abc' it gives "(ZEV_COMPARE(c, ?) = 0)".
        if (textA == textB || readAsNumber(textA ? a : b)) {
            return truth("(" + a.sql + " " + std::string(op) + " " + b.sql + ")");
        }
        return truth("(ZEV_COMPARE(" + a.sql + ", " + b.sql + ") " + std::string(op) + " 0)");
    }

    // A text parameter that reads as a number compares as that number: passed as one, the
    // comparison is a plain one SQLite can serve from an index.
    bool readAsNumber(const Fragment& text) {
        double number = 0;
        // Only a lone parameter qualifies; a text column or a function result never does.
        if (!text.parameter || !readNumber(parameters_[*text.parameter].asText(), number)) {
            return false;
        }
        parameters_[*text.parameter] = Value::number(number);
        return true;
    }

    Fragment chain(const Node& node, std::string_view word) {
        std::string sql = "(";
        for (std::size_t i = 0; i < node.operands.size(); ++i) {
            sql += (i == 0 ? "" : std::string(word)) + truthOf(compile(node.operands[i]));
        }
        return truth(sql + ")");
    }

    Fragment call(const Node& node) {
        std::string sql = std::string(functionOf(node.function)) + "(";
        for (std::size_t i = 0; i < node.operands.size(); ++i) {
            // Arguments go in as their plain SQL, without truthOf.
            sql += (i == 0 ? "" : ", ") + compile(node.operands[i]).sql;
        }
        if (node.function == Function::Format) {
            // The picture follows the other arguments as a text parameter holding the token as
            // written, such as "@d6".
            sql += ", " + parameter(Value::text(node.pictureToken)).sql;
        }
        const SqlType type = node.function == Function::InString ? SqlType::Number : SqlType::Text;
        return {sql + ")", type, {}};
    }

    static Fragment truth(std::string sql) { return {std::move(sql), SqlType::Truth, {}}; }

    // A reference, so the ColumnOf must outlive the compiler, which it does inside compileSql.
    const ColumnOf& column_;
    std::vector<Value> parameters_;
};

}  // namespace

std::optional<Expression::Sql> compileSql(const Node& root, const ColumnOf& column,
                                          std::string& error) {
    try {
        SqlCompiler compiler(column);
        // truthOf makes even a bare value into a condition: a numeric column n alone gives "(n <>
        // 0)".
        std::string where = truthOf(compiler.compile(root));
        return Expression::Sql{std::move(where), compiler.takeParameters()};
    } catch (const CompileFailure& failure) {
        error = failure.reason;
        return std::nullopt;
    }
}

}  // namespace zev::expression_detail
