/*
 * Builds the WHERE, ORDER BY and LIMIT text of keyset reads. termsFor turns the key's components,
 * and the identity when given, into terms with their direction as read and their $n parameter.
 * groupsOf splits the terms into runs of one direction. pastCondition nests those runs into one
 * condition that compares each run as a row value. keysetClause picks the condition from the
 * anchor, equalityClause matches the components exactly, and both order by every term.
 */
#include "runtime/remote/remote_keyset.h"

namespace zev::remote {
namespace {

struct Term {
    std::string expression;
    bool ascending;  // in the direction read
    std::string parameter;
};

using Group = std::vector<Term>;

std::vector<Term> termsFor(const std::vector<OrderTerm>& components, const std::string& identity,
                           FoldParameter fold, ScanDirection direction) {
    // Reading backward flips each component, so a DESC component read backward counts as ascending
    // and the comparisons and ORDER BY face the way records come.
    const bool forward = direction == ScanDirection::Forward;
    std::vector<Term> terms;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string parameter = "$" + std::to_string(i + 1);
        terms.push_back({components[i].expression, components[i].ascending == forward,
                         components[i].folded ? fold(parameter) : parameter});
    }
    if (!identity.empty()) {
        // The identity always runs in the direction read, with parameter $(n+1).
        terms.push_back({identity, forward, "$" + std::to_string(components.size() + 1)});
    }
    return terms;
}

std::vector<Group> groupsOf(const std::vector<Term>& terms) {
    std::vector<Group> groups;
    for (const Term& term : terms) {
        // A new group starts wherever the direction changes: a ASC, b ASC, c DESC gives [a, b] and
        // [c], compared as "(a, b) >= ($1, $2)" and "c <= $3".
        if (groups.empty() || groups.back().front().ascending != term.ascending) {
            groups.emplace_back();
        }
        groups.back().push_back(term);
    }
    return groups;
}

// "(A, B)" or "A" for a single term; the same for the parameters.
std::string vectorOf(const Group& group, bool parameters) {
    std::string out;
    for (const Term& term : group) {
        out += out.empty() ? "" : ", ";
        out += parameters ? term.parameter : term.expression;
    }
    return group.size() == 1 ? out : "(" + out + ")";
}

std::string comparison(const Group& group, bool orEqual) {
    // In an ascending group past means greater, in a descending one less.
    const std::string op = group.front().ascending ? ">" : "<";
    return vectorOf(group, false) + " " + op + (orEqual ? "= " : " ") + vectorOf(group, true);
}

// Records past the place the values give, from group `at` on (the earlier groups being equal).
std::string pastCondition(const std::vector<Group>& groups, std::size_t at, bool strict) {
    // For a ASC, b DESC, id ASC read forward after a record, this gives a >= $1 AND (a > $1 OR (b
    // <= $2 AND (b < $2 OR (id > $3)))). Only the last group takes the strictness, so at a record
    // it ends id >= $3 and that record is read first.
    if (at + 1 == groups.size()) {
        return comparison(groups[at], !strict);
    }
    return comparison(groups[at], true) + " AND (" + comparison(groups[at], false) + " OR (" +
           pastCondition(groups, at + 1, strict) + "))";
}

std::string orderBy(const std::vector<Term>& terms) {
    std::string out;
    for (const Term& term : terms) {
        out += out.empty() ? " ORDER BY " : ", ";
        out += term.expression + (term.ascending ? " ASC" : " DESC");
    }
    return out;
}

}  // namespace

std::string keysetClause(const std::vector<OrderTerm>& components, const std::string& identity,
                         FoldParameter fold, ScanDirection direction, Anchor anchor, int limit) {
    const auto terms = termsFor(components, identity, fold, direction);
    // At values the identity is not known: every record equal in the components comes first.
    auto compared = terms;
    if (anchor == Anchor::AtValues && !identity.empty()) {
        compared.pop_back();
    }
    std::string where;
    const auto groups = groupsOf(compared);
    // Start reads from the first record with no WHERE, as does AtValues in record order, whose
    // only term, the identity, was just dropped.
    if (anchor != Anchor::Start && !groups.empty()) {
        where = " WHERE " + pastCondition(groups, 0, anchor == Anchor::AfterRecord);
    }
    // ORDER BY keeps the identity even when it was not compared, so records equal in the
    // components come in identity order.
    return where + orderBy(terms) + " LIMIT " + std::to_string(limit);
}

std::string equalityClause(const std::vector<OrderTerm>& components, const std::string& identity,
                           FoldParameter fold) {
    const auto terms = termsFor(components, identity, fold, ScanDirection::Forward);
    std::string where;
    // Only the components go in the WHERE; the identity, when given, only orders them, so LIMIT 1
    // takes the first in key order.
    for (std::size_t i = 0; i < components.size(); ++i) {
        where += where.empty() ? " WHERE " : " AND ";
        where += terms[i].expression + " = " + terms[i].parameter;
    }
    return where + orderBy(terms) + " LIMIT 1";
}

}  // namespace zev::remote
