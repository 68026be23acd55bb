#pragma once
// The SQL that stores a declared table in its file: one table under a fixed name, a column per
// field and memo named as the field without prefix, a hidden change counter, and an index per
// key named after the key's label without prefix, with the key's directions.
//
// The program's own updates count each change in the counter themselves; the change trigger
// counts one for an update that left the counter as it was, the edit of another SQLite program,
// so a watched record changed with such a tool is seen as changed too.
//
// Names are the only link between a file and a declaration, so a file made for one declaration
// serves another that declares a subset of its columns and the same keys.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/tables/table_definition.h"

namespace zev::sqlite {

inline constexpr std::string_view kTableName = "registros";
inline constexpr std::string_view kChangeCounterColumn = "zev_cambios";
inline constexpr std::string_view kChangeTriggerName = "zev_cambios_ajenos";

// `name` as an SQL identifier, quoted.
std::string sqlIdentifier(std::string_view name);

class TableSchema {
public:
    explicit TableSchema(const TableDefinition& definition);

    const TableDefinition& definition() const { return *definition_; }
    // The table in database `schema` ("main" or an attached name), quoted.
    std::string table(std::string_view schema) const;
    // Quoted column names of the fields, then of the memos: the order of stored values.
    const std::vector<std::string>& columns() const { return columns_; }
    const std::string& fieldColumn(std::size_t field) const { return columns_[field]; }
    // Unquoted name of the index of key `key`.
    std::string indexName(std::size_t key) const;
    // Whether field i is a component of some key.
    const std::vector<bool>& keyFields() const { return keyFields_; }
    // True when a text component of some key is declared to compare case: the local tables
    // always ignore case, so such a declaration is not served.
    bool hasCaseSensitiveTextKey() const;

    std::string createTable() const;
    std::string createIndex(std::size_t key) const;
    // Creates the change trigger unless the file has it (files of earlier versions do not).
    std::string createChangeTrigger() const;
    std::string dropIndex(std::size_t key) const;
    // SELECT rowid, counter, columns... FROM the table, to be followed by WHERE or ORDER BY.
    std::string selectFrom(std::string_view schema) const;
    std::string insert(std::string_view schema) const;
    // Rewrites the record ?(n+1) (when `checkCounter`, only while its change counter is still
    // ?(n+2)), counting one more change, and returns the new counter.
    std::string update(std::string_view schema, bool checkCounter) const;

private:
    const TableDefinition* definition_;
    std::vector<std::string> columns_;
    std::vector<bool> keyFields_;
};

}  // namespace zev::sqlite
