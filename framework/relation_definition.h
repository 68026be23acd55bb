#pragma once
// What the dictionary declares about one relation of a table, in its registration order.
//
// A relation is registered on both tables: on the parent with the child, the rules, the child's
// key and the linking fields; on the child as a plain relation back to the parent.

#include <string_view>
#include <utility>
#include <vector>

namespace zev {

enum class RelationRule : unsigned char { None = 0, Clear = 1, Restrict = 2, Cascade = 3 };

struct LinkField {
    std::string_view parentField;  // "EMP:RUT"
    std::string_view childField;   // "ANT:RUT"
};

struct RelationDefinition {
    std::string_view related;  // the other table's label
    bool toChild;              // true: this table is the parent of `related`
    RelationRule onUpdate = RelationRule::None;
    RelationRule onDelete = RelationRule::None;
    std::string_view childKey;     // the child's key that the links follow ("ANT:CLAVERUT")
    std::vector<LinkField> links;  // parent field = child field, in key order

    static RelationDefinition child(std::string_view child, RelationRule onUpdate,
                                    RelationRule onDelete, std::string_view childKey,
                                    std::vector<LinkField> links) {
        return {child, true, onUpdate, onDelete, childKey, std::move(links)};
    }
    static RelationDefinition parent(std::string_view parent) {
        return {parent, false, RelationRule::None, RelationRule::None, {}, {}};
    }
};

}  // namespace zev
