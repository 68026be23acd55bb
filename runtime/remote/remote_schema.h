#pragma once
// The SQL that keeps a declared table on the server: a table named after the file, a column per
// field and memo named as the field without prefix (lower case), an identity and a change
// counter, and an index per key named after the table and the key's label without prefix.
//
// Text is stored as UTF-8 without trailing blanks under the "C" collation, so it orders by
// character. Text components of keys that ignore case are indexed (and compared) through one
// shared function that drops trailing blanks, folds case as text::upper does and writes each
// character as the code point of its Windows-1252 byte, so the server orders them as the local
// tables do and its unique indexes ignore case and trailing blanks whoever writes.
// A unique key's index is its components alone (its order has no ties); other keys end with
// the identity, which orders records equal in the key.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/remote/remote_keyset.h"
#include "runtime/tables/table_definition.h"

namespace zev::remote {

inline constexpr std::string_view kIdentityColumn = "zev_id";
inline constexpr std::string_view kChangeCounterColumn = "zev_cambios";

// The fold function applied to a parameter: "public"."zev_clave_texto"($1).
std::string foldParameter(const std::string& parameter);
// CREATE OR REPLACE of the fold function, made from text::upper.
std::string foldFunctionSql();
// What that function gives for UTF-8 text of the Windows-1252 range.
std::string foldedKeyText(std::string_view utf8);

class RemoteSchema {
public:
    RemoteSchema(const TableDefinition& definition, std::string schema);

    const TableDefinition& definition() const { return *definition_; }
    // The quoted, schema-qualified table, and its bare name ("empresas").
    const std::string& table() const { return table_; }
    const std::string& tableName() const { return tableName_; }
    // The column names of the fields, then of the memos (bare, lower case).
    const std::vector<std::string>& columnNames() const { return columnNames_; }
    const std::string& indexName(std::size_t key) const { return indexNames_[key]; }
    // Whether field i is a component of some key.
    const std::vector<bool>& keyFields() const { return keyFields_; }
    // True when a text component of some key is declared to compare case (not served).
    bool hasCaseSensitiveTextKey() const;

    // The order of a key (empty for the order of the records) and the identity column that
    // ends it ("" for a unique key).
    std::vector<OrderTerm> orderOf(int key) const;
    std::string identityOf(int key) const;

    // Statements of one script that make the table (with its keys and the fold function);
    // `replace` drops a table already there.
    std::string createScript(bool replace) const;
    std::string rebuildKeysScript() const;

    // Made once: SELECT identity, counter, columns... FROM the table, to be followed by WHERE
    // or ORDER BY.
    const std::string& selectFrom() const { return statements_.selectFrom; }
    const std::string& byIdentity() const { return statements_.byIdentity; }
    const std::string& insert() const { return statements_.insert; }
    // Rewrites the record $(n+1) (when `checkCounter`, only while its change counter is still
    // $(n+2)), counting one more change; returns the new counter.
    const std::string& update(bool checkCounter) const {
        return checkCounter ? statements_.checkedUpdate : statements_.update;
    }
    const std::string& remove(bool checkCounter) const {
        return checkCounter ? statements_.checkedRemove : statements_.remove;
    }
    const std::string& count() const { return statements_.count; }
    const std::string& removeAll() const { return statements_.removeAll; }
    // Rows ('c', column) for every column, ('i', index, unique) for every index, and
    // ('p', "r"/"w", granted) for reading and writing; none when the table is missing. $1 is
    // the qualified table name as describeParameter() gives it.
    static std::string describe();
    std::string describeParameter() const { return table_; }

private:
    struct Statements {
        std::string selectFrom;
        std::string byIdentity;
        std::string insert;
        std::string update;
        std::string checkedUpdate;
        std::string remove;
        std::string checkedRemove;
        std::string count;
        std::string removeAll;
    };

    std::string createIndex(std::size_t key) const;
    std::string makeUpdate(bool checkCounter) const;
    std::string makeRemove(bool checkCounter) const;

    const TableDefinition* definition_;
    std::string schema_;
    std::string tableName_;
    std::string table_;
    std::vector<std::string> columnNames_;
    std::vector<std::string> columns_;  // quoted
    std::vector<std::string> indexNames_;
    std::vector<bool> keyFields_;
    Statements statements_;
};

}  // namespace zev::remote
