#pragma once
// The usage tracker: a called procedure that moves through a table its caller has open leaves
// the caller's position and record as they were.
//
// Each thread keeps its own list of (table, procedure scope) entries. A procedure opens a
// UsageScope for as long as it runs. The first use of a table from a scope other than the one
// that opened it saves the table's state; closing the table in that scope, or leaving the
// scope, restores it (with the record too, unless the use replaced the record).

#include <vector>

namespace zev {

class FileManager;
enum class UseKind : int;

class UsageTracker {
public:
    static UsageTracker& ofThisThread();

    int scope() const { return scope_; }
    void enterScope() { ++scope_; }
    void leaveScope();

    void opened(FileManager& table);
    void used(FileManager& table, UseKind kind);
    void closing(FileManager& table);
    void forget(FileManager& table);

private:
    struct Entry {
        FileManager* table;
        int scope;
        int hold;  // saved table state id, 0 = none
        int highestUse;
        int nestedOpen;
        bool openedHere;
    };
    Entry* find(FileManager& table, int scope);
    bool openedInAnotherScope(FileManager& table) const;
    void restore(Entry& entry);

    int scope_ = 0;
    std::vector<Entry> entries_;
};

class UsageScope {
public:
    UsageScope() { UsageTracker::ofThisThread().enterScope(); }
    ~UsageScope() { UsageTracker::ofThisThread().leaveScope(); }
    UsageScope(const UsageScope&) = delete;
    UsageScope& operator=(const UsageScope&) = delete;
};

}  // namespace zev
