// Relations: each links fields and keys that exist, with matching types and the widths the
// linked fields have; each is registered on both tables, in the order the relation managers
// walk them; and only the listed ones carry their rules to the children.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/dictionary.h"

namespace zev {
namespace {

// What a relation does to its children.
enum class Rules {
    None,     // nothing: the tables are only opened together
    Owned,    // link changes cascade to the child, which restricts the parent's deletion
    Follows,  // link changes cascade to the child; the parent's deletion leaves it alone
};

// "Parent>Child" -> its rules.
const std::map<std::string, Rules> kRelations = {
    {"Empresas>EmpresasBIM", Rules::Follows},
    {"Empresas>Adjudicatario", Rules::Owned},
    {"Empresas>Actuaciones", Rules::Owned},
    {"Empresas>SituacionEmpresa", Rules::Owned},
    {"Empresas>AntecedentesTecnicos", Rules::Owned},
    {"Empresas>InformacionFinanciera", Rules::Owned},
    {"Empresas>CuentasBancarias", Rules::Follows},
    {"Giro>Empresas", Rules::None},
    {"EmpresasBIM>RefTecnicaBIM", Rules::Follows},
    {"EmpresasBIM>AnteTecBIM", Rules::Follows},
    {"EmpresasBIM>CertificacionBIM", Rules::Follows},
    {"Complejidades>AntecedentesTecnicos", Rules::None},
    {"Llamados>Adjudicatario", Rules::Owned},
    {"Llamados>Actuaciones", Rules::None},
    {"Comitentes>Llamados", Rules::None},
    {"Actuaciones>Documentos", Rules::Owned},
};

// Every linked field -> its width; links compare and copy whole fields.
const std::map<std::string, std::uint32_t> kLinkedFieldWidths = {
    {"EMP:RUT", 20},         {"EBM:RUT", 20},        {"ADJ:EMPRESA", 20},
    {"ACC:RUT", 20},         {"SIT:CODIGO", 20},     {"ANT:RUT", 20},
    {"INF:RUT", 20},         {"CUE:RUT", 20},        {"RTB:RUT", 20},
    {"ATB:RUT", 20},         {"CBM:RUT", 20},        {"DOC:RUT", 20},
    {"GIR:GIRO", 100},       {"EMP:GIRO", 100},      {"COMP:DESCRIPCION", 40},
    {"ANT:COMPLEJIDAD", 30}, {"LLA:ID", 25},         {"ADJ:NUMEROLLAMADO", 25},
    {"ACC:LLAMADO", 150},    {"COM:COMITENTE", 150}, {"LLA:COMITENTE", 50},
    {"ACC:REGISTRO", 2},     {"DOC:REGISTRO", 2},
};

// Table -> its relations in registration order, children and parents interleaved.
const std::map<std::string, std::vector<std::string>> kRegistrationOrders = {
    {"Empresas",
     {"child EmpresasBIM", "child Adjudicatario", "child Actuaciones", "parent Giro",
      "child SituacionEmpresa", "child AntecedentesTecnicos", "child InformacionFinanciera",
      "child CuentasBancarias"}},
    {"AntecedentesTecnicos", {"parent Complejidades", "parent Empresas"}},
    {"Actuaciones", {"parent Llamados", "child Documentos", "parent Empresas"}},
    {"Llamados", {"child Adjudicatario", "parent Comitentes", "child Actuaciones"}},
    {"EmpresasBIM",
     {"child RefTecnicaBIM", "child AnteTecBIM", "child CertificacionBIM", "parent Empresas"}},
    {"Adjudicatario", {"parent Llamados", "parent Empresas"}},
};

// Spells a registration the same way as the entries of kRegistrationOrders, so lists can be
// compared directly. toChild set means the registering table is the parent, so Empresas
// registering EmpresasBIM gives "child EmpresasBIM".
std::string describe(const RelationDefinition& relation) {
    return (relation.toChild ? "child " : "parent ") + std::string(relation.related);
}

// Counts how often a spelled relation appears on one table. The tests require exactly 1: 0 means
// the relation is missing on that side, and 2 means it was registered twice.
int countOf(const DictionaryEntry& entry, const std::string& relation) {
    int count = 0;
    for (const RelationDefinition& registered : entry.relations) {
        count += describe(registered) == relation ? 1 : 0;
    }
    return count;
}

// Only the parent side (toChild) is read, so each relation is counted once, under the name
// "Parent>Child".
TEST(RelationsTest, TheListedRelationsAndOnlyThoseCarryRules) {
    std::map<std::string, Rules> actual;
    for (const DictionaryEntry& entry : dictionaryTables()) {
        for (const RelationDefinition& relation : entry.relations) {
            if (!relation.toChild) {
                continue;
            }
            const std::string name = entry.table.label() + ">" + std::string(relation.related);
            const std::pair rules{relation.onUpdate, relation.onDelete};
            using enum RelationRule;
            // This check is needed because the classification below looks at onUpdate first and
            // onDelete second. An unlisted pair such as {None, Restrict} would otherwise be filed
            // quietly as Rules::None.
            const bool known = rules == std::pair{Cascade, Restrict} ||
                               rules == std::pair{Cascade, None} || rules == std::pair{None, None};
            EXPECT_TRUE(known) << name;
            // {Cascade, Restrict} gives Owned, {Cascade, None} gives Follows, and any pair with
            // onUpdate None gives None.
            const Rules kind = relation.onUpdate == None   ? Rules::None
                               : relation.onDelete == None ? Rules::Follows
                                                           : Rules::Owned;
            // emplace leaves the map unchanged and returns false when the name is already present,
            // so a duplicate child registration fails here instead of overwriting.
            EXPECT_TRUE(actual.emplace(name, kind).second) << "registered twice: " << name;
        }
    }
    // The whole map is compared, so an extra relation, a missing one, or one with other rules all
    // fail.
    EXPECT_EQ(actual, kRelations);
}

TEST(RelationsTest, LinksJoinFieldsOfTheSameTypeAlongTheChildKey) {
    std::map<std::string, std::uint32_t> widths;
    for (const DictionaryEntry& entry : dictionaryTables()) {
        for (const RelationDefinition& relation : entry.relations) {
            if (!relation.toChild) {
                continue;
            }
            // The child is looked up by the name the parent registered, so a misspelled name fails
            // here before any field is checked.
            const DictionaryEntry* child = findDictionaryTable(relation.related);
            ASSERT_NE(child, nullptr) << relation.related;
            const auto key = child->table.keyIndex(relation.childKey);
            ASSERT_TRUE(key) << relation.childKey << " is no key of " << relation.related;
            const auto& components = child->table.keys()[*key].components;
            // At least one link is required, and no more links than the key has components, so
            // components[i] below stays in range.
            ASSERT_FALSE(relation.links.empty()) << relation.related;
            ASSERT_LE(relation.links.size(), components.size()) << relation.childKey;
            // Link i is paired with key component i: the links must be, in order, the leading
            // fields of the child key.
            for (std::size_t i = 0; i < relation.links.size(); ++i) {
                const LinkField& link = relation.links[i];
                const auto parentField = entry.table.layout().fieldIndex(link.parentField);
                const auto childField = child->table.layout().fieldIndex(link.childField);
                ASSERT_TRUE(parentField) << link.parentField;
                ASSERT_TRUE(childField) << link.childField;
                // The child's records are found by the key, so its link fields lead the key.
                EXPECT_EQ(*childField, components[i].field) << link.childField;
                const FieldDescriptor& from = entry.table.layout().fields()[*parentField];
                const FieldDescriptor& to = child->table.layout().fields()[*childField];
                // Only the type must match across a link. Widths are recorded per field and pinned
                // by kLinkedFieldWidths, not compared between the two sides.
                EXPECT_EQ(from.type, to.type) << link.parentField << " = " << link.childField;
                // A field used by several relations, such as EMP:RUT, is written once per use.
                // Every write comes from the same field, so it is the same width each time.
                widths[std::string(link.parentField)] = from.width;
                widths[std::string(link.childField)] = to.width;
            }
        }
    }
    EXPECT_EQ(widths, kLinkedFieldWidths);
}

// For each registration, the other table must hold the mirror entry exactly once. Empresas holding
// "child EmpresasBIM" requires EmpresasBIM to hold "parent Empresas" once.
TEST(RelationsTest, EveryRelationIsRegisteredOnceOnBothTables) {
    for (const DictionaryEntry& entry : dictionaryTables()) {
        for (const RelationDefinition& relation : entry.relations) {
            const DictionaryEntry* other = findDictionaryTable(relation.related);
            ASSERT_NE(other, nullptr) << entry.table.label() << " relates to " << relation.related;
            const std::string back =
                (relation.toChild ? "parent " : "child ") + entry.table.label();
            EXPECT_EQ(countOf(*other, back), 1) << relation.related << " lacks " << back;
            EXPECT_EQ(countOf(entry, describe(relation)), 1) << entry.table.label();
        }
    }
}

// Only the tables listed in kRegistrationOrders are checked. Any other table may register its
// relations in any order.
TEST(RelationsTest, TablesRegisterTheirRelationsInTheListedOrder) {
    for (const auto& [label, expected] : kRegistrationOrders) {
        const DictionaryEntry* entry = findDictionaryTable(label);
        ASSERT_NE(entry, nullptr) << label;
        std::vector<std::string> actual;
        for (const RelationDefinition& relation : entry->relations) {
            actual.push_back(describe(relation));
        }
        EXPECT_EQ(actual, expected) << label;
    }
}

}  // namespace
}  // namespace zev
