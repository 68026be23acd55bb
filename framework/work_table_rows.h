#pragma once
// The rows a work table refill adds (see FileManager::RefillWorkTable).
//
// Lent to the caller's fill for the time of the refill, on the table's thread. A failed add is
// noted, not shown: the refill undoes everything first, then tells the user.

#include "framework/level.h"

namespace zev {

class FileManager;

class WorkTableRows {
public:
    explicit WorkTableRows(FileManager& table) : table_(table) {}
    WorkTableRows(const WorkTableRows&) = delete;
    WorkTableRows& operator=(const WorkTableRows&) = delete;

    // Adds the table's record buffer as a row. Anything but Done fails the whole refill, even
    // if the fill goes on.
    Level Add();
    // As Add, except that a row whose unique key a row added before holds already is left out
    // and the first one stays (Done): the validation error list keeps the first message of
    // each check.
    Level AddUnlessPresent();

    bool Failed() const { return failed_; }

private:
    Level add(bool keepFirst);

    FileManager& table_;
    bool failed_ = false;
};

}  // namespace zev
