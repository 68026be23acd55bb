#pragma once
// What the program declares about a table: its label, file, record layout and keys.
//
// The dictionary writes each table once as data (its record with ZEV_DECLARE_RECORD and a
// TableDefinition naming the keys' components by field name); drivers, managers and tests all
// read this one description.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/record_layout.h"

namespace zev {

enum class TableDriverKind { Local, Remote };

struct KeyComponent {
    std::size_t field;  // index into the layout's fields
    bool ascending;
};

struct KeyDefinition {
    std::string label;  // "EMP:CLAVERUT"
    std::vector<KeyComponent> components;
    bool unique = false;
    bool primary = false;
    bool noCase = true;       // text components compare ignoring case
    std::string description;  // shown where a list offers orders; %Key in messages
    unsigned autoNumber = 0;  // 1-based component numbered automatically; 0 = none
};

// One key as the dictionary writes it: components by field name, a leading "-" for a
// descending one ("INF:RUT", "-INF:FECHABALANCE").
struct KeyDeclaration {
    std::string_view label;
    std::initializer_list<std::string_view> components;
    bool unique;
    bool primary;
    std::string_view description;
    unsigned autoNumber = 0;
};

class TableDefinition {
public:
    // Resolves every key component against the layout; a name that is not a field of the
    // layout is a fault of the declaration and stops the program at once (tests cover every
    // table, so it never reaches a user).
    TableDefinition(std::string_view label, std::string_view fileName, const RecordLayout& layout,
                    std::initializer_list<KeyDeclaration> keys,
                    TableDriverKind driver = TableDriverKind::Local);

    // A table over the fields of `original` under another prefix (or some of them): its keys
    // are the original's, labelled with this layout's prefix, each component found by name,
    // with the descriptions and auto-numbered positions given in key order.
    static TableDefinition mirror(const TableDefinition& original, std::string_view label,
                                  std::string_view fileName, const RecordLayout& layout,
                                  std::initializer_list<std::string_view> descriptions,
                                  std::initializer_list<unsigned> autoNumbers,
                                  TableDriverKind driver = TableDriverKind::Local);

    const std::string& label() const { return label_; }
    const std::string& fileName() const { return fileName_; }
    const RecordLayout& layout() const { return *layout_; }
    const std::vector<KeyDefinition>& keys() const { return keys_; }
    TableDriverKind driver() const { return driver_; }
    bool create() const { return create_; }
    int lockRecover() const { return lockRecover_; }

    // The key labelled `label` ("EMP:CLAVERUT", any case), or nullopt.
    std::optional<std::size_t> keyIndex(std::string_view label) const;
    // The primary key, or nullopt when none is marked.
    std::optional<std::size_t> primaryKey() const;

private:
    TableDefinition(std::string_view label, std::string_view fileName, const RecordLayout& layout,
                    std::vector<KeyDefinition> keys, TableDriverKind driver);

    std::string label_;
    std::string fileName_;
    const RecordLayout* layout_;
    std::vector<KeyDefinition> keys_;
    TableDriverKind driver_;
    bool create_ = true;
    int lockRecover_ = 10;
};

}  // namespace zev
