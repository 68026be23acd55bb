#pragma once
// The view manager: the records of one table in a chosen order, narrowed by the order's key
// range and named filters, read one at a time in either direction.
//
// The filter text is the one the list shows the user's choices as (ranges first, then each named
// filter in parentheses, joined with " AND "). It is parsed once; the local tables narrow their
// reads with it in SQL, so a filtered list reads only the records it shows; a table that cannot
// filter has each record tested instead. A text the language rejects shows error 43 and the view
// lists without its filter and range.
//
// A view belongs to one thread, like its table's managers.

#include <optional>
#include <string>
#include <vector>

#include "framework/error_manager.h"
#include "framework/level.h"
#include "framework/relation_manager.h"
#include "framework/view_order.h"
#include "runtime/core/expression.h"

namespace zev {

inline constexpr const char* kStandardFilter = "5 Standard";
inline constexpr const char* kLocatorFilter = "3 Locator";
inline constexpr const char* kQueryFilter = "9 - QBE";

// What CheckRecord says of a record.
enum class RecordCheck { Take = 0, Stop = 1, Skip = 2 };

class ViewManager {
public:
    explicit ViewManager(ErrorManager& errors) : errors_(errors) {}
    virtual ~ViewManager();
    ViewManager(const ViewManager&) = delete;
    ViewManager& operator=(const ViewManager&) = delete;

    // Opens the primary table through its relation manager.
    void Init(RelationManager& primary);
    virtual void Release();

    // A new order along `key` (the file manager's key number); returns its number (1-based) and
    // makes it current.
    std::size_t AddOrder(std::size_t key);
    // The current order's range: the next key component equals `limit` ...
    void AddRange(const BoundField& limit);
    // ... or lies between two values.
    void AddRange(const BoundField& low, const BoundField& high);
    // ... or equals the parent's linking fields, in key order.
    void AddRelationRange(const std::vector<BoundField>& parentFields);
    bool SelectOrder(std::size_t order);
    std::size_t CurrentOrder() const { return current_; }
    ViewOrder& Order() { return orders_.at(current_ - 1); }

    void SetOrder(const std::string& order);
    void ExtendOrder(const std::string& text);
    // Stores, replaces or (empty text) removes the named filter of the current order.
    void SetFilter(const std::string& text, const std::string& id = kStandardFilter);
    std::string FilterText() const;

    virtual Level Open();
    virtual void Close(bool force = false);
    virtual Level ApplyFilter();
    virtual Level ApplyOrder();
    // Applies the filter again when it is stale (below).
    virtual Level ApplyRange();
    // Whether the open view reads with values that changed since the filter was applied: the
    // range's, or those of the names the filter reads besides the table's own fields (a parent's
    // key, a local value), which the reads take as they were when it was applied.
    bool FilterStale() const;
    // Positions before the first record (or after the last for reading backward).
    virtual Level Reset();
    // Positions at a record of the view, so the next read in either direction gives it first.
    virtual Level ResetAt(const TablePosition& position);
    // Positions at the key values in the buffer: the next read forward gives the first record at
    // or after them.
    Level ResetAtKeyValues();
    // The current order's first key component that the range does not fix, 1-based (0 when the
    // range fixes them all).
    std::size_t FreeComponent() const;
    // Narrows the reads to the records whose free key component starts with `text` (empty for
    // none), so a filter that asks the same is served by the key: the reads begin at the first
    // such record and stop past the last. The filter itself still decides which are taken.
    void SetPrefixRange(const std::string& text) { prefix_ = text; }
    virtual Level Next();
    virtual Level Previous();
    virtual RecordCheck CheckRecord() { return RecordCheck::Take; }
    // Primes the primary record for an insert: the ranged components get the range values.
    virtual void PrepareRecord(bool keepBuffer = false);
    void SaveBuffers();
    void RestoreBuffers();

    // The current record's place in the view.
    TablePosition Position() const;
    bool IsOpen() const { return opened_; }
    // Whether the record in the buffer satisfies the view's filter (and range).
    bool Satisfies() const;
    FileManager& PrimaryFile() { return primary_->Me(); }
    RelationManager* Primary() { return primary_; }

    unsigned pageSize = 20;

protected:
    ErrorManager& errors_;

private:
    Level read(bool forward);
    int driverKey() const;
    std::optional<std::string> columnOf(std::string_view name) const;
    std::size_t rangedComponents() const;
    std::vector<std::string> rangeValues() const;
    void primeRange(bool high);
    bool pastRange(bool forward) const;
    bool usesPrefix() const;
    bool pastPrefix(bool forward) const;
    void addPrefixBounds(Expression::Sql& sql) const;

    RelationManager* primary_ = nullptr;
    std::vector<ViewOrder> orders_;
    std::size_t current_ = 0;
    bool opened_ = false;
    bool used_ = false;
    bool released_ = false;
    std::optional<Expression> filter_;  // the applied filter; tested here when the table can't
    bool testEachRecord_ = false;
    bool started_ = false;                   // a read since the last reset
    std::vector<std::string> appliedRange_;  // the range values the filter was applied with
    std::vector<Value> appliedParameters_;   // the values the filter's SQL was given
    bool filterRefused_ = false;             // the view lists without filter and range
    std::string prefix_;                     // UTF-8
    int savedBuffer_ = 0;
};

}  // namespace zev
