/*
 * Evaluates a parsed node tree recursively: evaluateNode switches on the node's kind, reads names
 * from the calling thread's bindings at that moment, and hands calls to call, which passes
 * evaluated arguments to expression_functions. Comparisons and logical nodes yield the number 1 or
 * 0 through truth, so their results can be compared or combined again.
 */
#include "runtime/core/expression_evaluator.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "runtime/core/bindings.h"
#include "runtime/core/expression_functions.h"

namespace zev::expression_detail {
namespace {

namespace functions = zev::expression_functions;

Value truth(bool holds) {
    return Value::number(holds ? 1 : 0);
}

// Maps the sign of an ordering to the comparison; Less holds for any negative order, not only -1.
bool holds(Comparison comparison, int order) {
    switch (comparison) {
        case Comparison::Equal:
            return order == 0;
        case Comparison::NotEqual:
            return order != 0;
        case Comparison::Less:
            return order < 0;
        case Comparison::LessOrEqual:
            return order <= 0;
        case Comparison::Greater:
            return order > 0;
        case Comparison::GreaterOrEqual:
            return order >= 0;
    }
    return false;
}

bool nodeIsTrue(const Node& node) {
    return functions::isTrue(evaluateNode(node));
}

// The name is looked up on each evaluation, not at parse time, so it finds whatever binding is
// innermost now; an unbound name throws rather than giving a blank value.
Value boundValue(const std::string& name) {
    const auto field = Bindings::ofThisThread().find(name);
    if (!field) {
        throw std::logic_error("el nombre " + name + " del filtro ya no está ligado");
    }
    return field->read();
}

Value call(const Node& node) {
    const auto& arguments = node.operands;
    switch (node.function) {
        case Function::Upper:
            return functions::upper(evaluateNode(arguments[0]));
        case Function::Sub:
            return functions::sub(evaluateNode(arguments[0]), evaluateNode(arguments[1]),
                                  evaluateNode(arguments[2]));
        // LEFT is told apart by its argument count: with one argument the one-argument overload is
        // used.
        case Function::Left:
            return arguments.size() == 1
                       ? functions::left(evaluateNode(arguments[0]))
                       : functions::left(evaluateNode(arguments[0]), evaluateNode(arguments[1]));
        case Function::InString:
            return functions::inString(evaluateNode(arguments[0]), evaluateNode(arguments[1]),
                                       evaluateNode(arguments[2]), evaluateNode(arguments[3]));
        case Function::Format:
            // node.picture is dereferenced without a check, so a Format node must carry its
            // picture.
            return functions::format(evaluateNode(arguments[0]), *node.picture);
    }
    return {};
}

}  // namespace

Value evaluateNode(const Node& node) {
    const auto& operands = node.operands;
    switch (node.kind) {
        case Node::Kind::Literal:
            return node.literal;
        case Node::Kind::Name:
            return boundValue(node.name);
        case Node::Kind::Compare:
            return truth(holds(
                node.comparison,
                functions::compareValues(evaluateNode(operands[0]), evaluateNode(operands[1]))));
        case Node::Kind::And:
            // all_of and any_of stop at the first deciding operand, so later operands are not
            // evaluated and an unbound name there does not throw; an AND with no operands gives 1,
            // an OR with none gives 0.
            return truth(std::all_of(operands.begin(), operands.end(), nodeIsTrue));
        case Node::Kind::Or:
            return truth(std::any_of(operands.begin(), operands.end(), nodeIsTrue));
        case Node::Kind::Not:
            return truth(!nodeIsTrue(operands[0]));
        case Node::Kind::Call:
            return call(node);
    }
    return {};
}

}  // namespace zev::expression_detail
