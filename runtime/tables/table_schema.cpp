/*
 * Builds the SQL text that creates, indexes, reads and writes a declared table's file from its
 * TableDefinition. The constructor quotes each field name and then each memo name into columns_,
 * whose order is the order of stored values and of the parameters that insert and update bind. It
 * also marks every field that a key uses. createTable, createIndex, createChangeTrigger and
 * dropIndex always target "main", while selectFrom, insert and update take the database name, so
 * they reach attached files too. The schema keeps only a pointer to the definition, which must
 * outlive it.
 */
#include "runtime/tables/table_schema.h"

#include "runtime/tables/case_folding_collation.h"

namespace zev::sqlite {
namespace {

// Text columns carry the case-folding collation, so comparisons and indexes on them ignore case;
// any type other than Text or Real is stored as INTEGER.
std::string columnType(FieldType type) {
    switch (type) {
        case FieldType::Text:
            return "TEXT COLLATE " + std::string(kCaseFoldingCollation);
        case FieldType::Real:
            return "REAL";
        default:
            return "INTEGER";
    }
}

// Keeps what follows the first colon, so "PRE:KEY" gives "KEY"; a label without a colon is
// returned whole.
std::string withoutPrefix(std::string_view label) {
    const auto colon = label.find(':');
    return std::string(colon == std::string_view::npos ? label : label.substr(colon + 1));
}

// Puts ", " between items, so {"a", "b"} gives "a, b" and an empty vector gives "".
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += out.empty() ? "" : ", ";
        out += item;
    }
    return out;
}

}  // namespace

// Doubles each embedded double quote as SQL quoting requires, so a"b becomes "a""b".
std::string sqlIdentifier(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c == '"' ? "\"\"" : std::string(1, c);
    }
    return out + "\"";
}

// keyFields_ is sized to the field count before the loops because component.field is used as an
// index into it, so every key component must name an existing field.
TableSchema::TableSchema(const TableDefinition& definition)
    : definition_(&definition), keyFields_(definition.layout().fields().size(), false) {
    for (const FieldDescriptor& field : definition.layout().fields()) {
        columns_.push_back(sqlIdentifier(field.name));
    }
    for (const MemoDescriptor& memo : definition.layout().memos()) {
        columns_.push_back(sqlIdentifier(memo.name));
    }
    for (const KeyDefinition& key : definition.keys()) {
        for (const KeyComponent& component : key.components) {
            keyFields_[component.field] = true;
        }
    }
}

// For example, table("main") gives "main"."registros", with both parts quoted.
std::string TableSchema::table(std::string_view schema) const {
    return sqlIdentifier(schema) + "." + sqlIdentifier(kTableName);
}

std::string TableSchema::indexName(std::size_t key) const {
    return withoutPrefix(definition_->keys()[key].label);
}

// Stops at the first Text component of a key not declared noCase; numeric components never count,
// whatever noCase says.
bool TableSchema::hasCaseSensitiveTextKey() const {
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

// The change counter comes first as NOT NULL DEFAULT 0, so rows added by insert(), which does not
// name it, start at 0. A typed column follows for each field and a TEXT column for each memo, in
// columns_ order.
std::string TableSchema::createTable() const {
    std::vector<std::string> columns{sqlIdentifier(kChangeCounterColumn) +
                                     " INTEGER NOT NULL DEFAULT 0"};
    const auto& fields = definition_->layout().fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        columns.push_back(columns_[i] + " " + columnType(fields[i].type));
    }
    for (std::size_t i = fields.size(); i < columns_.size(); ++i) {
        columns.push_back(columns_[i] + " TEXT");
    }
    return "CREATE TABLE " + table("main") + " (" + joined(columns) + ")";
}

// Each component keeps its own direction in the index, and unique keys get a UNIQUE index, so
// SQLite itself refuses duplicate key values. The index is qualified with "main" while the table
// is not, as CREATE INDEX requires.
std::string TableSchema::createIndex(std::size_t key) const {
    const KeyDefinition& definition = definition_->keys()[key];
    std::vector<std::string> components;
    for (const KeyComponent& component : definition.components) {
        components.push_back(columns_[component.field] + (component.ascending ? " ASC" : " DESC"));
    }
    return std::string(definition.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
           sqlIdentifier("main") + "." + sqlIdentifier(indexName(key)) + " ON " +
           sqlIdentifier(kTableName) + " (" + joined(components) + ")";
}

// Needs nothing but plain SQL, so every SQLite program (and every version of this one) that opens
// the file can parse its schema; the program's own updates change the counter and so never
// set it off, nor does the trigger's own update.
std::string TableSchema::createChangeTrigger() const {
    // IS rather than = in the WHEN makes two NULL counters compare equal too, so an outside edit
    // that leaves a NULL counter still fires the trigger.
    const std::string counter = sqlIdentifier(kChangeCounterColumn);
    return "CREATE TRIGGER IF NOT EXISTS " + sqlIdentifier("main") + "." +
           sqlIdentifier(kChangeTriggerName) + " AFTER UPDATE ON " + sqlIdentifier(kTableName) +
           " FOR EACH ROW WHEN NEW." + counter + " IS OLD." + counter + " BEGIN UPDATE " +
           sqlIdentifier(kTableName) + " SET " + counter + " = OLD." + counter +
           " + 1 WHERE rowid = NEW.rowid; END";
}

std::string TableSchema::dropIndex(std::size_t key) const {
    return "DROP INDEX IF EXISTS " + sqlIdentifier("main") + "." + sqlIdentifier(indexName(key));
}

// Result columns are rowid at 0 and the change counter at 1, then columns_ from 2 on; code that
// reads these rows depends on that order.
std::string TableSchema::selectFrom(std::string_view schema) const {
    return "SELECT rowid, " + sqlIdentifier(kChangeCounterColumn) + ", " + joined(columns_) +
           " FROM " + table(schema);
}

// ?1 to ?n bind to columns_ in order, so three columns give VALUES (?1, ?2, ?3); the counter takes
// its default 0.
std::string TableSchema::insert(std::string_view schema) const {
    std::vector<std::string> parameters;
    for (std::size_t i = 1; i <= columns_.size(); ++i) {
        parameters.push_back("?" + std::to_string(i));
    }
    return "INSERT INTO " + table(schema) + " (" + joined(columns_) + ") VALUES (" +
           joined(parameters) + ")";
}

// With n columns, ?1 to ?n are the new values, ?(n+1) is the rowid and ?(n+2) is the expected
// counter, so n = 3 gives WHERE rowid = ?4 AND counter = ?5. Raising the counter in the SET keeps
// the trigger's WHEN false, so the change is counted once. RETURNING yields no row when nothing
// matched, which shows a missing record or a stale counter.
std::string TableSchema::update(std::string_view schema, bool checkCounter) const {
    const std::string counter = sqlIdentifier(kChangeCounterColumn);
    std::vector<std::string> assignments;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        assignments.push_back(columns_[i] + " = ?" + std::to_string(i + 1));
    }
    assignments.push_back(counter + " = " + counter + " + 1");
    std::string sql = "UPDATE " + table(schema) + " SET " + joined(assignments) +
                      " WHERE rowid = ?" + std::to_string(columns_.size() + 1);
    if (checkCounter) {
        sql += " AND " + counter + " = ?" + std::to_string(columns_.size() + 2);
    }
    return sql + " RETURNING " + counter;
}

}  // namespace zev::sqlite
