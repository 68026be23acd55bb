/*
 * Builds table definitions from the dictionary's declarations. resolveKey turns each declared
 * key's field names into layout field indexes with a direction flag, and aborts the program on a
 * name the layout lacks or an auto-numbered position past the component count. The public
 * constructor runs every declaration through it. mirror copies another definition's resolved keys,
 * relabels them under the new layout's prefix and finds each component again by name before the
 * private constructor takes them unchanged. keyIndex and primaryKey scan the keys in declaration
 * order and return the first match.
 */
#include "runtime/tables/table_definition.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/core/text.h"

namespace zev {
namespace {

// Prints "table <label>: <what>" to stderr and aborts; the %.* precision is needed because a
// string_view need not end in a null.
[[noreturn]] void badDeclaration(std::string_view table, std::string_view what) {
    std::fprintf(stderr, "table %.*s: %.*s\n", static_cast<int>(table.size()), table.data(),
                 static_cast<int>(what.size()), what.data());
    std::abort();
}

KeyDefinition resolveKey(std::string_view table, const RecordLayout& layout,
                         const KeyDeclaration& declared) {
    KeyDefinition key;
    key.label = declared.label;
    key.unique = declared.unique;
    key.primary = declared.primary;
    key.description = declared.description;
    key.autoNumber = declared.autoNumber;
    for (std::string_view name : declared.components) {
        // The dash is stripped before the lookup, so "-INF:FECHABALANCE" looks up
        // "INF:FECHABALANCE" and stores it with ascending false.
        const bool descending = name.starts_with('-');
        if (descending) {
            name.remove_prefix(1);
        }
        const auto field = layout.fieldIndex(name);
        if (!field) {
            badDeclaration(table, "key " + key.label + " names no field " + std::string(name));
        }
        key.components.push_back({*field, !descending});
    }
    // autoNumber is 1-based with 0 meaning none, so with two components 0, 1 and 2 pass and 3
    // aborts.
    if (key.autoNumber > key.components.size()) {
        badDeclaration(table, "key " + key.label + " numbers a component it does not have");
    }
    return key;
}

}  // namespace

TableDefinition::TableDefinition(std::string_view label, std::string_view fileName,
                                 const RecordLayout& layout,
                                 std::initializer_list<KeyDeclaration> keys, TableDriverKind driver)
    : label_(label), fileName_(fileName), layout_(&layout), driver_(driver) {
    for (const KeyDeclaration& declared : keys) {
        keys_.push_back(resolveKey(label, layout, declared));
    }
}

TableDefinition::TableDefinition(std::string_view label, std::string_view fileName,
                                 const RecordLayout& layout, std::vector<KeyDefinition> keys,
                                 TableDriverKind driver)
    : label_(label),
      fileName_(fileName),
      layout_(&layout),
      keys_(std::move(keys)),
      driver_(driver) {}

TableDefinition TableDefinition::mirror(const TableDefinition& original, std::string_view label,
                                        std::string_view fileName, const RecordLayout& layout,
                                        std::initializer_list<std::string_view> descriptions,
                                        std::initializer_list<unsigned> autoNumbers,
                                        TableDriverKind driver) {
    // Descriptions must match the keys one to one; autoNumbers is either empty, meaning no key
    // numbers a component, or one per key.
    if (descriptions.size() != original.keys().size() ||
        (autoNumbers.size() != 0 && autoNumbers.size() != original.keys().size())) {
        badDeclaration(label, "a description and a numbered position for every key");
    }
    std::vector<KeyDefinition> keys;
    for (std::size_t k = 0; k < original.keys().size(); ++k) {
        KeyDefinition key = original.keys()[k];
        // A label with no colon gives npos, and npos + 1 wraps to 0, so the whole label is kept;
        // "EMP:CLAVERUT" under prefix "HIS" becomes "HIS:CLAVERUT".
        const std::string_view bare = std::string_view(key.label).substr(key.label.find(':') + 1);
        key.label = std::string(layout.prefix()) + ":" + std::string(bare);
        key.description = descriptions.begin()[k];
        key.autoNumber = autoNumbers.size() == 0 ? 0 : autoNumbers.begin()[k];
        for (KeyComponent& component : key.components) {
            // The copied index points into the original layout, so it is turned back into a name
            // there and found again in the new layout, whose field order may differ.
            const auto field = layout.fieldIndex(original.layout().fields()[component.field].name);
            if (!field) {
                badDeclaration(label, "key " + key.label + " needs a field this layout lacks");
            }
            component.field = *field;
        }
        keys.push_back(std::move(key));
    }
    return TableDefinition(label, fileName, layout, std::move(keys), driver);
}

std::optional<std::size_t> TableDefinition::keyIndex(std::string_view label) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        // Labels compare ignoring ASCII case, and the first match wins if two keys share a label.
        if (text::equalsIgnoringAsciiCase(keys_[i].label, label)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> TableDefinition::primaryKey() const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        // Only the first key marked primary is returned; any later one is never reached.
        if (keys_[i].primary) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace zev
