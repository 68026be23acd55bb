#pragma once
// The linking field pairs of a relation: a field of the parent (LEFT), the matching field of
// the child (RIGHT), and the parent's value when its record was loaded (BUFFER, the old value).
// Values are compared as the keys compare them (text ignoring case and trailing blanks) and
// copied with the full width of the field written.

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/core/record.h"

namespace zev {

class LinkFields {
public:
    LinkFields(RecordRef parent, RecordRef child) : parent_(parent), child_(child) {}

    void add(std::size_t parentField, std::size_t childField);
    std::size_t size() const { return pairs_.size(); }

    void save();               // BUFFER := LEFT
    bool changed() const;      // LEFT differs from BUFFER in some pair
    void primeOld();           // RIGHT := BUFFER
    void primeNew();           // RIGHT := LEFT
    void restore();            // LEFT := BUFFER
    void clearRight();         // every RIGHT cleared
    bool stillOld() const;     // every RIGHT equals its BUFFER
    bool stillLinked() const;  // every RIGHT equals its LEFT

private:
    struct Pair {
        std::size_t left;
        std::size_t right;
        std::string buffer;  // the saved bytes of LEFT
    };

    RecordRef parent_;
    RecordRef child_;
    std::vector<Pair> pairs_;
};

}  // namespace zev
