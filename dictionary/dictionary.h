#pragma once
// Every table of the program with the relations it registers: what the set-up of each thread
// walks to create one file manager and one relation manager per table.

#include <string_view>
#include <vector>

#include "framework/relation_definition.h"
#include "runtime/tables/table_definition.h"

namespace zev {

struct DictionaryEntry {
    const TableDefinition& table;
    const std::vector<RelationDefinition>& relations;  // in registration order
    // The label of the table whose file this one declares a second time (its rules apply).
    std::string_view aliasOf = {};
};

// The registry tables first, then the lookup, work and tender-tracking tables; the order never
// changes between runs.
const std::vector<DictionaryEntry>& dictionaryTables();

// The entry whose label is `label` in any case ("empresas"), or nullptr.
const DictionaryEntry* findDictionaryTable(std::string_view label);

}  // namespace zev
