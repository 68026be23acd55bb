/*
 * Builds the WHERE, ORDER BY and LIMIT text of keyset queries along a key. Each component becomes
 * a term that carries the direction it has in the read direction. Consecutive terms of one
 * direction are merged into groups, and pastCondition nests one comparison per group, so the first
 * group is a range the index can seek to. The order always ends with rowid, which gives records
 * with equal key values a fixed order; the rowid is also compared whenever the anchor is a record.
 */
#include "runtime/tables/keyset_query.h"

namespace zev::sqlite {
namespace {

// `ascending` is the direction in the order read, so it picks both the comparison operator and ASC
// or DESC.
struct Term {
    std::string column;
    bool ascending;  // in the direction read
    std::string parameter;
};

using Group = std::vector<Term>;

// Reading backward flips every component. For example, (NOMBRE asc, FECHA desc) read forward gives
// NOMBRE up as ?1 and FECHA down as ?2, plus rowid up as ?3 when asked. Read backward, the same
// key gives NOMBRE down, FECHA up and rowid down.
std::vector<Term> termsFor(const std::vector<OrderTerm>& components, ScanDirection direction,
                           bool withRowid) {
    const bool forward = direction == ScanDirection::Forward;
    std::vector<Term> terms;
    for (std::size_t i = 0; i < components.size(); ++i) {
        terms.push_back({components[i].column, components[i].ascending == forward,
                         "?" + std::to_string(i + 1)});
    }
    if (withRowid) {
        terms.push_back({"rowid", forward, "?" + std::to_string(components.size() + 1)});
    }
    return terms;
}

// Neighbouring terms of one direction share a group: up, up, up gives one group compared as a
// single row value, and up, down, up gives three.
std::vector<Group> groupsOf(const std::vector<Term>& terms) {
    std::vector<Group> groups;
    for (const Term& term : terms) {
        if (groups.empty() || groups.back().front().ascending != term.ascending) {
            groups.emplace_back();
        }
        groups.back().push_back(term);
    }
    return groups;
}

// "(A, B)" or "A" for a single column; the same for the parameters.
std::string vectorOf(const Group& group, bool parameters) {
    std::string out;
    for (const Term& term : group) {
        out += out.empty() ? "" : ", ";
        out += parameters ? term.parameter : term.column;
    }
    return group.size() == 1 ? out : "(" + out + ")";
}

// Ascending groups use > or >=, descending groups < or <=. Row values compare element by element,
// so one operator covers a whole group.
std::string comparison(const Group& group, bool orEqual) {
    const std::string op = group.front().ascending ? ">" : "<";
    return vectorOf(group, false) + " " + op + (orEqual ? "= " : " ") + vectorOf(group, true);
}

// Records past the place the values give, from group `at` on (the earlier groups being equal).
std::string pastCondition(const std::vector<Group>& groups, std::size_t at, bool strict) {
    // The last group decides strictness: strict (after a record) uses > so the anchor itself is
    // skipped, and otherwise >= reads a record equal to the place first. For an earlier group, >=
    // bounds the index range, > passes beyond the group, and a group that is equal falls through
    // to the next group's condition.
    if (at + 1 == groups.size()) {
        return comparison(groups[at], !strict);
    }
    return comparison(groups[at], true) + " AND (" + comparison(groups[at], false) + " OR (" +
           pastCondition(groups, at + 1, strict) + "))";
}

// rowid is always listed after the components and takes the read direction, so records with equal
// values come in rowid order forward and in reverse order backward.
std::string orderBy(const std::vector<OrderTerm>& components, ScanDirection direction) {
    std::string out;
    for (const Term& term : termsFor(components, direction, true)) {
        out += out.empty() ? " ORDER BY " : ", ";
        out += term.column + (term.ascending ? " ASC" : " DESC");
    }
    return out;
}

}  // namespace

std::string keysetClause(const std::vector<OrderTerm>& components, ScanDirection direction,
                         Anchor anchor, int limit, const std::string& filter) {
    std::string past;
    // AtValues compares only the components, so every record holding those values is read. The
    // other anchors add the rowid to pin down one record.
    const bool withRowid = anchor != Anchor::AtValues;
    const auto groups = groupsOf(termsFor(components, direction, withRowid));
    // Start puts no condition on the place. With an empty key and AtValues there are no groups at
    // all, so there is no condition either.
    if (anchor != Anchor::Start && !groups.empty()) {
        past = pastCondition(groups, 0, anchor == Anchor::AfterRecord);
    }
    std::string where;
    // The filter is put in parentheses so that an OR inside it cannot attach to the place's
    // condition.
    if (!filter.empty()) {
        where =
            past.empty() ? " WHERE (" + filter + ")" : " WHERE (" + past + ") AND (" + filter + ")";
    } else if (!past.empty()) {
        where = " WHERE " + past;
    }
    return where + orderBy(components, direction) + " LIMIT " + std::to_string(limit);
}

// For the record order (no components) there is no WHERE, and the query returns the first record
// by rowid.
std::string equalityClause(const std::vector<OrderTerm>& components) {
    std::string where;
    for (std::size_t i = 0; i < components.size(); ++i) {
        where += where.empty() ? " WHERE " : " AND ";
        where += components[i].column + " = ?" + std::to_string(i + 1);
    }
    return where + orderBy(components, ScanDirection::Forward) + " LIMIT 1";
}

}  // namespace zev::sqlite
