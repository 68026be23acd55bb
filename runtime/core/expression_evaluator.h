#pragma once
// The value of a filter expression's tree against the calling thread's bindings as they are
// now. Comparisons and AND, OR and NOT give the number 1 or 0.

#include "runtime/core/expression_node.h"
#include "runtime/core/value.h"

namespace zev::expression_detail {

// Throws std::logic_error when a name of the tree is no longer bound: the expression has
// outlived the scope it was parsed in.
Value evaluateNode(const Node& node);

}  // namespace zev::expression_detail
