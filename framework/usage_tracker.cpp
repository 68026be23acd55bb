/*
 * Keeps, per thread, a list of (table, scope) entries, so a procedure that uses a table opened by
 * an outer scope leaves the table as it found it. UsageScope raises scope_, and its destructor
 * calls leaveScope. opened marks the scope that opened a table. used adds an entry for any other
 * scope and saves the table state on its first use of a kind up to UseKind::Write. closing and
 * leaveScope restore that state and drop the entries. For example, scope 1 opens T, scope 2 reads
 * T: the state is saved, then restored when scope 2 ends.
 */
#include "framework/usage_tracker.h"

#include <algorithm>

#include "framework/file_manager.h"

namespace zev {

UsageTracker& UsageTracker::ofThisThread() {
    // thread_local gives each thread its own tracker, built on its first call.
    thread_local UsageTracker tracker;
    return tracker;
}

// Linear search; find-before-push keeps at most one entry per (table, scope) pair.
UsageTracker::Entry* UsageTracker::find(FileManager& table, int scope) {
    for (auto& entry : entries_) {
        if (entry.table == &table && entry.scope == scope) {
            return &entry;
        }
    }
    return nullptr;
}

bool UsageTracker::openedInAnotherScope(FileManager& table) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.table == &table && entry.openedHere && entry.scope != scope_;
    });
}

void UsageTracker::opened(FileManager& table) {
    if (Entry* entry = find(table, scope_)) {
        // Only a reopen counts as nested. An entry made by used (openedHere false) becomes the
        // opening entry without raising nestedOpen.
        if (entry->openedHere) {
            ++entry->nestedOpen;
        }
        entry->openedHere = true;
        return;
    }
    // Field order: table, scope, hold, highestUse, nestedOpen, openedHere.
    entries_.push_back({&table, scope_, 0, 0, 0, true});
}

void UsageTracker::used(FileManager& table, UseKind kind) {
    const int use = static_cast<int>(kind);
    Entry* entry = find(table, scope_);
    if (entry == nullptr) {
        // A table that no other scope has open is not tracked at all.
        if (!openedInAnotherScope(table)) {
            return;
        }
        entries_.push_back({&table, scope_, 0, 0, 0, false});
        entry = &entries_.back();
    }
    // A use that replaces the record (or skips tracking) has nothing of the caller's to keep.
    if (entry->hold == 0 && use <= static_cast<int>(UseKind::Write) &&
        openedInAnotherScope(table)) {
        entry->hold = table.SaveTableState();
    }
    entry->highestUse = std::max(entry->highestUse, use);
}

void UsageTracker::restore(Entry& entry) {
    if (entry.hold != 0) {
        // A use that replaced the record leaves the new record in place.
        entry.table->RestoreTableState(entry.hold,
                                       entry.highestUse < static_cast<int>(UseKind::Replace));
    }
}

void UsageTracker::closing(FileManager& table) {
    Entry* entry = find(table, scope_);
    if (entry == nullptr) {
        return;
    }
    // Each nested open needs its own close before the state is restored.
    if (entry->nestedOpen > 0) {
        --entry->nestedOpen;
        return;
    }
    restore(*entry);
    // Copied out first, because the entry lives inside entries_, which erase_if rearranges.
    const FileManager* done = entry->table;
    const int scope = entry->scope;
    std::erase_if(entries_, [&](const Entry& e) { return e.table == done && e.scope == scope; });
}

void UsageTracker::leaveScope() {
    const int leaving = scope_;
    for (auto& entry : entries_) {
        if (entry.scope == leaving) {
            restore(entry);
        }
    }
    std::erase_if(entries_, [&](const Entry& e) { return e.scope == leaving; });
    // Decremented only after this scope's entries are restored and erased.
    --scope_;
}

void UsageTracker::forget(FileManager& table) {
    // Drops the table's entries in every scope without restoring anything.
    std::erase_if(entries_, [&](const Entry& e) { return e.table == &table; });
}

}  // namespace zev
