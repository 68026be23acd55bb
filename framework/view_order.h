#pragma once
// One sort order of a view: its key, order text, range and named filters.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/bindings.h"

namespace zev {

// How the key range of an order is given.
enum class RangeKind : std::uint8_t {
    None = 0,
    Current = 1,   // the leading components equal the range values
    Single = 2,    // the same, given one by one
    Between = 3,   // leading components equal, the next one between a low and a high value
    Relation = 4,  // the linking fields of a parent table
};

struct RangePair {
    std::size_t component;  // 1-based key component
    BoundField limit;       // where its value is read when the range is applied
};

struct NamedFilter {
    std::string id;  // "5 Standard", "3 Locator", "9 - QBE"
    std::string text;
};

struct ViewOrder {
    std::size_t key = 0;  // the file manager's key number
    std::string order;    // "+EMP:RUT,-EMP:FECHA"
    RangeKind rangeKind = RangeKind::None;
    std::vector<RangePair> ranges;  // Between: the equalities, then the low, then the high
    std::vector<NamedFilter> filters;
};

}  // namespace zev
