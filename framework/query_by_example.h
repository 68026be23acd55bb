#pragma once
// Query by example: the user writes a value under some of a list's columns, each with an
// operator, and the list shows only the records that match all of them.
//
// A value may start with an operator written with = < > ~ ("~=" not equal, ">=" ...), or be
// given one of the named operators "Contenga" (contains), "Comience" (begins with) and
// "No Igual" (not equal). Text is compared upper-cased, except the long date pictures (@d4,
// @d17, @d18), which compare as entered; contains and begins-with on a column that is not text
// compare its formatted text.

#include <optional>
#include <string>
#include <vector>

#include "framework/error_manager.h"
#include "runtime/core/field.h"

namespace zev {

struct QueryColumn {
    std::string title;    // "Razon Social"
    std::string name;     // "EMP:RAZONSOCIAL"
    std::string picture;  // "@s40", "@n_14", "@d6"
    FieldType type = FieldType::Text;
};

struct QueryValue {
    std::string op;     // "", "Contenga", "Comience" or "No Igual"
    std::string value;  // as typed, perhaps starting with = < > ~
};

inline constexpr const char* kContains = "Contenga";
inline constexpr const char* kBeginsWith = "Comience";
inline constexpr const char* kNotEqual = "No Igual";

// The filter for the values given (one per column, blank for none): each condition joined with
// " AND ". nullopt, with error 44 raised through `errors`, for a column the query cannot compare
// (a value its picture does not read, or a picture that is not one).
std::optional<std::string> buildQuery(const std::vector<QueryColumn>& columns,
                                      const std::vector<QueryValue>& values, ErrorManager& errors);

// Shows the query window over the columns on the calling procedure thread; nullopt when the user
// cancels. "L&impiar" empties every value.
std::optional<std::vector<QueryValue>> askQuery(const std::vector<QueryColumn>& columns,
                                                const std::vector<QueryValue>& previous);

}  // namespace zev
