#pragma once
// The names a thread can refer to by text: "EMP:RUT" for a table field, "L:RUT" for a
// procedure's local value, "G:RUT" for a global. Filters and windows look values up here.
//
// Each thread has its own registry (Bindings::ofThisThread()). Names live in scopes: a window
// or procedure opens a scope, binds its names, and closing the scope forgets them; a name bound
// in an inner scope hides the same name of an outer one. Names ignore ASCII case.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/record.h"

namespace zev {

// Where a bound name's value lives. The storage must outlive the binding.
class BoundField {
public:
    // A field of a described record.
    BoundField(const RecordRef& record, std::size_t field);
    // A memo of a described record.
    static BoundField memo(const RecordRef& record, std::size_t memo);

    FieldType type() const;
    bool isMemo() const { return memo_; }
    // The characters a text field (its width) or a memo (its declared size) holds; 0 for a
    // number.
    std::size_t textCapacity() const;
    Value read() const;
    void write(const Value& value) const;

private:
    BoundField(const RecordRef& record, std::size_t index, bool memo)
        : record_(record), index_(index), memo_(memo) {}

    RecordRef record_;
    std::size_t index_;
    bool memo_;
};

class Bindings {
public:
    static Bindings& ofThisThread();

    void openScope();
    // Forgets the names of the innermost scope; the outermost scope is never closed.
    void closeScope();
    std::size_t depth() const { return scopes_.size(); }

    // Binds (or rebinds) a name in the innermost scope.
    void bind(std::string_view name, const BoundField& field);
    // Binds every field and memo of a record under its prefix ("EMP:RUT", "EMP:OBSERVACIONES").
    void bindRecord(const RecordRef& record);
    // Binds every field of a record under another prefix ("L" for a procedure's locals).
    void bindRecordAs(std::string_view prefix, const RecordRef& record);

    std::optional<BoundField> find(std::string_view name) const;

    Bindings();

private:
    struct Entry {
        std::string name;  // upper case
        BoundField field;
    };
    std::vector<std::vector<Entry>> scopes_;
};

// Opens a scope for as long as it lives.
class BindingScope {
public:
    BindingScope() { Bindings::ofThisThread().openScope(); }
    ~BindingScope() { Bindings::ofThisThread().closeScope(); }
    BindingScope(const BindingScope&) = delete;
    BindingScope& operator=(const BindingScope&) = delete;
};

}  // namespace zev
