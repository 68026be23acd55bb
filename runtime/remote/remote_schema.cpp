/*
 * Turns a table definition into the names and SQL texts used against PostgreSQL. The constructor
 * derives the lowered column names (fields, then memos), the quoted table name, the index names
 * and which fields belong to a key. It then builds each row statement with its $n parameters in
 * that same column order. createScript and rebuildKeysScript first take an advisory lock and
 * recreate the fold function, because text key components are indexed and compared through it.
 * describe is a catalog query on the table named by $1.
 */
#include "runtime/remote/remote_schema.h"

#include <algorithm>
#include <cctype>

#include "runtime/core/text.h"
#include "runtime/remote/pg_connection.h"

namespace zev::remote {
namespace {

// The fold function lives in the public schema, so every table schema of a database shares one.
constexpr std::string_view kFoldSchema = "public";
constexpr std::string_view kFoldFunction = "zev_clave_texto";
// Serialises the creations of one database: CREATE OR REPLACE FUNCTION and CREATE SCHEMA
// fail when two sessions run them at once.
constexpr std::string_view kCreationLock = "SELECT pg_advisory_xact_lock(7366262)";
// PostgreSQL's longest name, in bytes.
constexpr std::size_t kMaxNameBytes = 63;

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string withoutPrefix(std::string_view label) {
    // Keeps what follows the first colon of a key label, or the whole label when it has none:
    // "k:Nombre" gives "Nombre".
    const auto colon = label.find(':');
    return std::string(colon == std::string_view::npos ? label : label.substr(colon + 1));
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += out.empty() ? "" : ", ";
        out += item;
    }
    return out;
}

// The code point whose number is the byte (the Latin-1 reading of a byte), in UTF-8.
std::string codePointOfByte(char byte) {
    // Bytes below 80h stay one byte. Others become two bytes: E9h gives C3h A9h.
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
        return std::string(1, byte);
    }
    return {static_cast<char>(0xC0 | (value >> 6)), static_cast<char>(0x80 | (value & 0x3F))};
}

std::string columnType(FieldType type) {
    switch (type) {
        // Text compares byte by byte under the C collation. Every type but Text and Real is stored
        // as integer.
        case FieldType::Text:
            return "text COLLATE \"C\"";
        case FieldType::Real:
            return "double precision";
        default:
            return "integer";
    }
}

std::string foldFunction() {
    return sqlIdentifier(kFoldSchema) + "." + sqlIdentifier(kFoldFunction);
}

}  // namespace

std::string foldParameter(const std::string& parameter) {
    return foldFunction() + "(" + parameter + ")";
}

std::string foldedKeyText(std::string_view utf8) {
    std::string out;
    for (const char byte : text::upper(text::clip(text::fromUtf8(utf8)))) {
        out += codePointOfByte(byte);
    }
    return out;
}

// Trailing blanks cut (the driver stores none, another program might), then translate() with
// every character of the code page whose fold differs from it: the letters text::upper changes,
// and the characters of 80h..9Fh whose code points are elsewhere (the euro sign, the curly
// quotes, ...), each to the code point of its folded byte.
//
// Indexes hold what the function gave when they were built: once a database has them, its
// body must never change. A different fold needs a function of another name.
std::string foldFunctionSql() {
    std::string from;
    std::string to;
    // Byte 0 is left out, as the server's text holds no NUL. Each pair adds one character to both
    // from and to, so translate() maps them position by position.
    for (int byte = 1; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const std::string character = text::toUtf8(std::string(1, c));
        const std::string folded = codePointOfByte(text::upper(c));
        if (character != folded) {
            from += character;
            to += folded;
        }
    }
    // IMMUTABLE is what lets index expressions call the function.
    return "CREATE OR REPLACE FUNCTION " + foldFunction() +
           "(texto text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN "
           "translate(rtrim(texto, ' '), " +
           sqlLiteral(from) + ", " + sqlLiteral(to) + ")";
}

RemoteSchema::RemoteSchema(const TableDefinition& definition, std::string schema)
    : definition_(&definition),
      schema_(std::move(schema)),
      tableName_(remoteTableName(definition)),
      table_(sqlIdentifier(schema_) + "." + sqlIdentifier(tableName_)),
      keyFields_(definition.layout().fields().size(), false) {
    // The column order is fields, then memos, the same order storedParams and loadRecord use.
    for (const FieldDescriptor& field : definition.layout().fields()) {
        columnNames_.push_back(lowerAscii(field.name));
    }
    for (const MemoDescriptor& memo : definition.layout().memos()) {
        columnNames_.push_back(lowerAscii(memo.name));
    }
    for (const std::string& name : columnNames_) {
        columns_.push_back(sqlIdentifier(name));
    }
    for (const KeyDefinition& key : definition.keys()) {
        for (const KeyComponent& component : key.components) {
            // keyFields_ marks each field that is a component of any key, which is the inKey
            // storedParams takes.
            keyFields_[component.field] = true;
        }
        // An index is named after the table, an underscore and the lowered label without its
        // prefix, cut to 63 bytes.
        std::string name = tableName_ + "_" + lowerAscii(withoutPrefix(key.label));
        indexNames_.push_back(name.substr(0, kMaxNameBytes));
    }
    const std::string identity = sqlIdentifier(kIdentityColumn);
    statements_.selectFrom = "SELECT " + identity + ", " + sqlIdentifier(kChangeCounterColumn) +
                             ", " + joined(columns_) + " FROM " + table_;
    statements_.byIdentity = statements_.selectFrom + " WHERE " + identity + " = $1";
    // Parameters $1..$n follow the column order, so storedParams fills them directly.
    std::vector<std::string> parameters;
    for (std::size_t i = 1; i <= columns_.size(); ++i) {
        parameters.push_back("$" + std::to_string(i));
    }
    // A record that would duplicate a unique key adds nothing and returns no row: no error,
    // so a transaction goes on as it does locally.
    statements_.insert = "INSERT INTO " + table_ + " (" + joined(columns_) + ") VALUES (" +
                         joined(parameters) + ") ON CONFLICT DO NOTHING RETURNING " + identity;
    statements_.update = makeUpdate(false);
    statements_.checkedUpdate = makeUpdate(true);
    statements_.remove = makeRemove(false);
    statements_.checkedRemove = makeRemove(true);
    statements_.count = "SELECT count(*) FROM " + table_;
    statements_.removeAll = "DELETE FROM " + table_;
}

// True when a key that does not ignore case has a text component.
bool RemoteSchema::hasCaseSensitiveTextKey() const {
    const auto& fields = definition_->layout().fields();
    for (const KeyDefinition& key : definition_->keys()) {
        for (const KeyComponent& component : key.components) {
            if (!key.noCase && fields[component.field].type == FieldType::Text) {
                return true;
            }
        }
    }
    return false;
}

std::vector<OrderTerm> RemoteSchema::orderOf(int key) const {
    std::vector<OrderTerm> terms;
    // Record order (a negative key) has no components and is ordered by the identity alone.
    if (key < 0) {
        return terms;
    }
    const auto& fields = definition_->layout().fields();
    for (const KeyComponent& component :
         definition_->keys()[static_cast<std::size_t>(key)].components) {
        // A text component is folded both as the index expression here and, through the folded
        // flag, on the parameter side.
        const bool folded = fields[component.field].type == FieldType::Text;
        const std::string& column = columns_[component.field];
        terms.push_back({folded ? foldParameter(column) : column, component.ascending, folded});
    }
    return terms;
}

std::string RemoteSchema::identityOf(int key) const {
    // An empty identity tells the keyset clauses to leave it out.
    if (key >= 0 && definition_->keys()[static_cast<std::size_t>(key)].unique) {
        return {};
    }
    return sqlIdentifier(kIdentityColumn);
}

std::string RemoteSchema::createIndex(std::size_t key) const {
    const KeyDefinition& definition = definition_->keys()[key];
    std::vector<std::string> components;
    for (const OrderTerm& term : orderOf(static_cast<int>(key))) {
        // Each expression is parenthesised, as it may be the fold call on the quoted column.
        components.push_back("(" + term.expression + ")" + (term.ascending ? " ASC" : " DESC"));
    }
    // A non-unique index ends with the identity, so its entries follow the full order the keyset
    // queries read.
    if (!definition.unique) {
        components.push_back(sqlIdentifier(kIdentityColumn));
    }
    return std::string(definition.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
           "IF NOT EXISTS " + sqlIdentifier(indexNames_[key]) + " ON " + table_ + " (" +
           joined(components) + ")";
}

std::string RemoteSchema::createScript(bool replace) const {
    // The advisory lock comes first and holds until the script's transaction ends. The function is
    // created before any index that calls it.
    std::vector<std::string> statements = {std::string(kCreationLock), foldFunctionSql()};
    // The public schema, where the fold function lives, is not created here.
    if (schema_ != kFoldSchema) {
        statements.push_back("CREATE SCHEMA IF NOT EXISTS " + sqlIdentifier(schema_));
    }
    // replace drops the table, rows included, before creating it again.
    if (replace) {
        statements.push_back("DROP TABLE IF EXISTS " + table_);
    }
    std::vector<std::string> columns = {
        sqlIdentifier(kIdentityColumn) + " bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY",
        sqlIdentifier(kChangeCounterColumn) + " bigint NOT NULL DEFAULT 0"};
    const auto& fields = definition_->layout().fields();
    // Columns beyond the fields are memos, typed as text.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        columns.push_back(columns_[i] + " " +
                          columnType(i < fields.size() ? fields[i].type : FieldType::Text));
    }
    statements.push_back("CREATE TABLE IF NOT EXISTS " + table_ + " (" + joined(columns) + ")");
    for (std::size_t key = 0; key < definition_->keys().size(); ++key) {
        statements.push_back(createIndex(key));
    }
    std::string script;
    for (const std::string& statement : statements) {
        script += script.empty() ? "" : "; ";
        script += statement;
    }
    return script;
}

std::string RemoteSchema::rebuildKeysScript() const {
    // Each index is dropped, qualified by the table's schema, and built again from the current
    // definition and function.
    std::string script = std::string(kCreationLock) + "; " + foldFunctionSql();
    for (std::size_t key = 0; key < definition_->keys().size(); ++key) {
        script += "; DROP INDEX IF EXISTS " + sqlIdentifier(schema_) + "." +
                  sqlIdentifier(indexNames_[key]) + "; " + createIndex(key);
    }
    return script;
}

std::string RemoteSchema::makeUpdate(bool checkCounter) const {
    const std::string counter = sqlIdentifier(kChangeCounterColumn);
    std::vector<std::string> assignments;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // For 3 columns: a = $1, b = $2, c = $3, the counter goes up by one, WHERE identity = $4,
        // and with the check also AND counter = $5.
        assignments.push_back(columns_[i] + " = $" + std::to_string(i + 1));
    }
    assignments.push_back(counter + " = " + counter + " + 1");
    std::string sql = "UPDATE " + table_ + " SET " + joined(assignments) + " WHERE " +
                      sqlIdentifier(kIdentityColumn) + " = $" + std::to_string(columns_.size() + 1);
    if (checkCounter) {
        sql += " AND " + counter + " = $" + std::to_string(columns_.size() + 2);
    }
    // RETURNING gives the new counter. No row means no record matched, which with the check
    // includes one changed since it was read.
    return sql + " RETURNING " + counter;
}

std::string RemoteSchema::makeRemove(bool checkCounter) const {
    std::string sql =
        "DELETE FROM " + table_ + " WHERE " + sqlIdentifier(kIdentityColumn) + " = $1";
    if (checkCounter) {
        // $1 is the identity, $2 the counter read with the record.
        sql += " AND " + sqlIdentifier(kChangeCounterColumn) + " = $2";
    }
    return sql + " RETURNING " + sqlIdentifier(kIdentityColumn);
}

std::string RemoteSchema::describe() {
    // Gives one row per live user column ('c', name) and per index ('i', name, unique). Only when
    // $1 names an existing table does it add 'p' rows for read and for write privilege, write
    // needing INSERT, UPDATE and DELETE. to_regclass gives NULL for a missing table, so that case
    // yields no rows.
    return "SELECT 'c', a.attname::text, NULL::boolean FROM pg_attribute a "
           "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped "
           "UNION ALL "
           "SELECT 'i', i.relname::text, x.indisunique FROM pg_index x "
           "JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indrelid = to_regclass($1) "
           "UNION ALL "
           "SELECT 'p', 'r', has_table_privilege(to_regclass($1), 'SELECT') "
           "WHERE to_regclass($1) IS NOT NULL "
           "UNION ALL "
           "SELECT 'p', 'w', has_table_privilege(to_regclass($1), 'INSERT') "
           "AND has_table_privilege(to_regclass($1), 'UPDATE') "
           "AND has_table_privilege(to_regclass($1), 'DELETE') "
           "WHERE to_regclass($1) IS NOT NULL";
}

}  // namespace zev::remote
