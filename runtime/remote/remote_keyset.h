#pragma once
// Reads along a key of a remote table as keyset queries the key's index serves, in PostgreSQL's
// words: the same plan as the local tables' (see runtime/tables/keyset_query.h), with $n
// parameters, the record identity column in place of the rowid, and text components that ignore
// case compared through the fold function on both sides.
//
// A unique key orders its records fully by its components, so its queries (and its index) leave
// the identity out; other keys and the order of the records end with it.

#include <string>
#include <vector>

namespace zev::remote {

// One component of the order: the expression the index holds ("nombre" or the fold of it), its
// direction, and whether the values compared with it are folded the same way.
struct OrderTerm {
    std::string expression;
    bool ascending;
    bool folded;
};

enum class ScanDirection { Forward, Backward };

// Where a sequence stands.
enum class Anchor {
    Start,        // before the first record in the direction read
    AtValues,     // at the components' values: records equal to them are read first
    AtRecord,     // at a record (values and identity): that record is read first
    AfterRecord,  // past a record read: the next one in the direction read
};

// How a folded value is written: "public.zev_clave_texto($1)" for "$1".
using FoldParameter = std::string (*)(const std::string& parameter);

// The text after "SELECT ... FROM table" that reads up to `limit` records from `anchor` in
// `direction`: parameters $1..$n hold the components' values in key order and, when
// `identity` names the identity column, $(n+1) the record's identity.
std::string keysetClause(const std::vector<OrderTerm>& components, const std::string& identity,
                         FoldParameter fold, ScanDirection direction, Anchor anchor, int limit);

// The text after "SELECT ... FROM table" that reads the first record whose components equal
// $1..$n, in key order.
std::string equalityClause(const std::vector<OrderTerm>& components, const std::string& identity,
                           FoldParameter fold);

}  // namespace zev::remote
