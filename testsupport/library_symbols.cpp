/*
 * Lists a shared library's defined dynamic symbols by running nm and keeping the last
 * space-separated field of each output line. A failed run adds a gtest failure and returns an
 * empty set.
 */
#include "testsupport/library_symbols.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testsupport/command_output.h"

namespace zev::testing {

std::set<std::string> definedDynamicSymbols(const std::string& nm, const std::string& library) {
    const CommandResult run = runCommand("'" + nm + "' -D --defined-only '" + library + "' 2>&1");
    if (run.status != 0) {
        ADD_FAILURE() << nm << " on " << library << ": " << run.output;
        return {};
    }
    std::set<std::string> names;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        // "<address> <type> <name>"; the name is the last field.
        const std::size_t space = line.find_last_of(' ');
        // A line without any space is kept whole.
        names.insert(space == std::string::npos ? line : line.substr(space + 1));
    }
    return names;
}

}  // namespace zev::testing
