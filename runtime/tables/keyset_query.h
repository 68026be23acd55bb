#pragma once
// Reads along a key as keyset queries that the key's index serves.
//
// A key orders records by its components, each ascending or descending, and then by rowid
// ascending (the order in which every index keeps equal entries), so any record has one place
// in the order. A sequence remembers where it stands as values: the key's component values and,
// once a record has been read, its rowid. Reading on asks for the records past that place:
//
// - components of one direction (the rowid joining them when they ascend) compare as one row
//   value, `("A", "B", rowid) > (?1, ?2, ?3)`;
// - where directions change, the comparison is split into groups of one direction, the first
//   group a range the index seeks to, the others an expanded OR under it:
//   `"A" >= ?1 AND ("A" > ?1 OR ("B" < ?2 OR ("B" = ?2 AND rowid > ?3)))`.
//
// No collation is written: text comparisons take the column's declared one, which is the
// index's, so the index serves every query. Parameters ?1..?n hold the component values in key
// order and ?(n+1) the rowid.

#include <string>
#include <vector>

namespace zev::sqlite {

// One component of the order: a quoted column (or "rowid") and its direction.
struct OrderTerm {
    std::string column;
    bool ascending;
};

enum class ScanDirection { Forward, Backward };

// Where a sequence stands.
enum class Anchor {
    Start,        // before the first record in the direction read
    AtValues,     // at the components' values: records equal to them are read first
    AtRecord,     // at a record (values and rowid): that record is read first
    AfterRecord,  // past a record read: the next one in the direction read
};

// The text after "SELECT ... FROM table" that reads up to `limit` records from `anchor` in
// `direction`, for a key ordered by `components` (empty for the order of the records).
// A non-empty `filter` is a further condition whose parameters follow the place's.
std::string keysetClause(const std::vector<OrderTerm>& components, ScanDirection direction,
                         Anchor anchor, int limit, const std::string& filter = {});

// The text after "SELECT ... FROM table" that reads the first record whose components equal
// ?1..?n, in key order.
std::string equalityClause(const std::vector<OrderTerm>& components);

}  // namespace zev::sqlite
