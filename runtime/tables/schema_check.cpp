/*
 * Checks an open table file against a declared schema through SQLite's catalog. checkTableFile
 * first settles that the table exists, then compares each declared field and memo with the table's
 * column metadata, then rebuilds each declared key as a text shape and compares it with the shape
 * of the file's index of the same name. The helpers share the connection's cached prepared
 * statements, each one reset on return, and each check stops at its first mismatch.
 */
#include "runtime/tables/schema_check.h"

#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"
#include "runtime/tables/case_folding_collation.h"
#include "runtime/tables/sqlite_codes.h"

namespace zev::sqlite {
namespace {

// Counts rows of a query with one text parameter; -1 with the error set on failure.
long long countRows(Connection& connection, const std::string& sql, const std::string& parameter) {
    sqlite3_stmt* statement = connection.statement(sql);
    if (statement == nullptr) {
        return -1;
    }
    // Resetting on every return keeps the cached statement reusable by the next call with the same
    // SQL. SQLITE_TRANSIENT has SQLite copy the parameter, which may be a temporary.
    ResetOnExit reset(statement);
    sqlite3_bind_text(statement, 1, parameter.c_str(), -1, SQLITE_TRANSIENT);
    const int result = sqlite3_step(statement);
    if (result != SQLITE_ROW) {
        fail(connection.handle(), result);
        return -1;
    }
    return sqlite3_column_int64(statement, 0);
}

// 0 when the table is there, 2 when the database is empty, 47 when it holds other things;
// the code is left as the thread's error.
int checkTableExists(Connection& connection) {
    const long long tables = countRows(
        connection, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1",
        std::string(kTableName));
    // Nonzero covers both a failed read (-1, with the error already set) and a found table;
    // succeed clears the error for the found table.
    if (tables != 0) {
        return tables < 0 ? lastRuntimeError().code : succeed();
    }
    // The bound text is never NULL, so this counts every object in the schema; zero means nothing
    // was ever created in the file.
    const long long objects =
        countRows(connection, "SELECT count(*) FROM sqlite_schema WHERE ?1 IS NOT NULL", "any");
    if (objects < 0) {
        return lastRuntimeError().code;
    }
    return fail(objects == 0 ? kErrorFileNotFound : kErrorBadDeclaration);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // Upper-cased so that names and collations read from the file compare with declaredShape
    // however they were written; a NULL column reads as empty.
    return text != nullptr ? text::upper(text) : std::string();
}

// The column's declared collation, or nullopt when the column is missing.
std::optional<std::string> columnCollation(Connection& connection, const std::string& column) {
    const char* collation = nullptr;
    const std::string table(kTableName);
    const int result =
        sqlite3_table_column_metadata(connection.handle(), "main", table.c_str(), column.c_str(),
                                      nullptr, &collation, nullptr, nullptr, nullptr);
    // A missing column, or any other failure, gives nullopt without touching the thread's error.
    if (result != SQLITE_OK) {
        return std::nullopt;
    }
    return std::string(collation != nullptr ? collation : "BINARY");
}

bool foldsCase(const std::string& collation) {
    return text::equalsIgnoringAsciiCase(collation, kCaseFoldingCollation);
}

int checkColumns(Connection& connection, const TableSchema& schema) {
    if (!columnCollation(connection, std::string(kChangeCounterColumn))) {
        return kErrorBadDeclaration;
    }
    const RecordLayout& layout = schema.definition().layout();
    for (std::size_t i = 0; i < layout.fields().size(); ++i) {
        const auto collation = columnCollation(connection, std::string(layout.fields()[i].name));
        // Only text fields that belong to some key need the case-folding collation; other fields
        // and memos only have to exist, and columns the layout does not name are not checked.
        const bool keyText = schema.keyFields()[i] && layout.fields()[i].type == FieldType::Text;
        if (!collation || (keyText && !foldsCase(*collation))) {
            return kErrorBadDeclaration;
        }
    }
    for (const MemoDescriptor& memo : layout.memos()) {
        if (!columnCollation(connection, std::string(memo.name))) {
            return kErrorBadDeclaration;
        }
    }
    return kErrorNone;
}

// The components of an index as "NAME+" / "NAME-" with its collation, "" when missing.
std::string indexShape(Connection& connection, const std::string& index, bool& unique) {
    sqlite3_stmt* list = connection.statement(
        "SELECT \"unique\" FROM pragma_index_list(?1) WHERE name = ?2 COLLATE NOCASE "
        "AND partial = 0");
    sqlite3_stmt* info = connection.statement(
        "SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno");
    if (list == nullptr || info == nullptr) {
        return {};
    }
    const std::string table(kTableName);
    ResetOnExit resetList(list);
    sqlite3_bind_text(list, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(list, 2, index.c_str(), -1, SQLITE_TRANSIENT);
    // No row means the table has no non-partial index of that name (matched ignoring case);
    // `unique` is then left as it was and the shape comes back empty.
    if (sqlite3_step(list) != SQLITE_ROW) {
        return {};
    }
    unique = sqlite3_column_int(list, 0) != 0;
    ResetOnExit resetInfo(info);
    sqlite3_bind_text(info, 1, index.c_str(), -1, SQLITE_TRANSIENT);
    std::string shape;
    // key = 1 skips the auxiliary columns SQLite adds to each index entry, and seqno order keeps
    // the key's component order; an ascending column code with BINARY collation adds CODE+BINARY,.
    while (sqlite3_step(info) == SQLITE_ROW) {
        shape += columnText(info, 0);
        shape += sqlite3_column_int(info, 1) != 0 ? "-" : "+";
        shape += columnText(info, 2) + ",";
    }
    return shape;
}

std::string declaredShape(const TableSchema& schema, std::size_t key) {
    const auto& fields = schema.definition().layout().fields();
    std::string shape;
    for (const KeyComponent& component : schema.definition().keys()[key].components) {
        const bool isText = fields[component.field].type == FieldType::Text;
        shape += text::upper(fields[component.field].name);
        shape += component.ascending ? "+" : "-";
        // Text components expect the case-folding collation and every other type BINARY, in the
        // same NAME, sign, COLLATION, format as indexShape.
        shape += isText ? std::string(kCaseFoldingCollation) + "," : "BINARY,";
    }
    return shape;
}

int checkIndexes(Connection& connection, const TableSchema& schema) {
    for (std::size_t key = 0; key < schema.definition().keys().size(); ++key) {
        bool unique = false;
        // Shape and uniqueness must both match; indexes in the file beyond the declared keys are
        // not looked at.
        const std::string shape = indexShape(connection, schema.indexName(key), unique);
        if (shape != declaredShape(schema, key) ||
            unique != schema.definition().keys()[key].unique) {
            return kErrorInvalidKeys;
        }
    }
    return kErrorNone;
}

}  // namespace

int checkTableFile(Connection& connection, const TableSchema& schema) {
    // Existence comes first: on a missing table every column would read as missing, which would
    // hide the empty-database code.
    if (const int exists = checkTableExists(connection); exists != kErrorNone) {
        return exists;
    }
    if (const int columns = checkColumns(connection, schema); columns != kErrorNone) {
        return fail(columns);
    }
    if (const int indexes = checkIndexes(connection, schema); indexes != kErrorNone) {
        return fail(indexes);
    }
    return succeed();
}

int findChangeTrigger(Connection& connection, bool& present) {
    const long long triggers = countRows(
        connection, "SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND name = ?1",
        std::string(kChangeTriggerName));
    if (triggers < 0) {
        return lastRuntimeError().code;
    }
    // `present` is written only when the count was read; on failure it keeps the caller's value.
    present = triggers > 0;
    return succeed();
}

}  // namespace zev::sqlite
