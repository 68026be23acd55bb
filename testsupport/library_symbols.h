#pragma once
// What a shared library offers to the programs that load it.

#include <set>
#include <string>

namespace zev::testing {

// The names `nm -D --defined-only` lists for `library`, read with the `nm` given; empty (with a
// test failure added) when nm cannot be run.
std::set<std::string> definedDynamicSymbols(const std::string& nm, const std::string& library);

}  // namespace zev::testing
