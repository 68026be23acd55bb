/*
 * Fills empty lookup tables from the delivered CSV files. loadDeliveredData walks the dictionary,
 * skips every table whose work file already exists or whose CSV is absent, and hands the rest to
 * loadTable. loadTable parses the text, maps the header to field or memo indexes through
 * columnsOf, opens the file and calls addRowsAtOnce, which wraps addRows in one transaction over
 * the file's driver. Each step reports failure through the shared problem string, and the caller
 * deletes the table file when any step fails.
 */
#include "dictionary/delivered_data.h"

#include <fstream>
#include <iterator>

#include "dictionary/dictionary.h"
#include "runtime/core/csv.h"
#include "runtime/core/file_names.h"
#include "runtime/core/runtime_error.h"
#include "runtime/tables/table_files.h"
#include "runtime/tables/table_transaction.h"

namespace zev {
namespace {

// Where each column of the file goes: a field, or a memo.
struct Column {
    // Set when the header name is a field of the layout; when both this and memo are set, addRows
    // writes the field and ignores the memo.
    std::optional<std::size_t> field;
    std::optional<std::size_t> memo;
};

std::optional<std::vector<Column>> columnsOf(const CsvRow& header, const RecordLayout& layout,
                                             std::string& problem) {
    std::vector<Column> columns;
    for (const auto& name : header) {
        // A header that names the same column twice makes both columns write the same target, in
        // column order.
        Column column{layout.fieldIndex(name), layout.memoIndex(name)};
        if (!column.field && !column.memo) {
            problem = "la columna " + name + " no es un campo de la tabla";
            return std::nullopt;
        }
        columns.push_back(column);
    }
    return columns;
}

// Memos show in multi-line text boxes, which break lines at CR LF.
std::string withWindowsLineBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR is added only before a LF that has none before it, so "a\nb\r\nc" becomes
        // "a\r\nb\r\nc"; a lone CR is copied unchanged.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

bool addRows(FileManager& file, const std::vector<CsvRow>& rows, const std::vector<Column>& columns,
             std::string& problem) {
    // The file's own buffer: what is written here is what InsertQuiet inserts.
    const RecordRef& record = file.Buffer();
    // Row 0 is the header, so data start at 1; reported row numbers count the header as row 1, so
    // rows[1] is "la fila 2".
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].size() != columns.size()) {
            problem = "la fila " + std::to_string(r + 1) + " no tiene " +
                      std::to_string(columns.size()) + " columnas";
            return false;
        }
        // Cleared before each row so a field with no column is blank instead of holding the
        // previous row's value.
        clearRecord(record);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].field) {
                record.write(*columns[c].field, Value::text(rows[r][c]));
            } else {
                record.setMemo(*columns[c].memo, withWindowsLineBreaks(rows[r][c]));
            }
        }
        // Any result other than Level::Done stops the load at this row.
        if (file.InsertQuiet() != Level::Done) {
            problem = "la fila " + std::to_string(r + 1) + " no pudo agregarse";
            return false;
        }
    }
    return true;
}

// The driver's own words when it has them.
std::string errorText(const RuntimeError& error) {
    return error.code == kErrorDriver ? error.fileErrorText : error.text;
}

// Adds the rows in one transaction; without one (none could be had) they are written one by
// one, and the caller deletes the file of a load that fails.
bool addRowsAtOnce(FileManager& file, const std::vector<CsvRow>& rows,
                   const std::vector<Column>& columns, std::string& problem) {
    TableDriver* const tables[] = {&file.Driver()};
    // Only this table's driver takes part; the transaction is committed after every row is added,
    // and an early return leaves it uncommitted.
    TableTransaction transaction = TableTransaction::begin(tables, 10);
    if (!addRows(file, rows, columns, problem)) {
        return false;
    }
    if (transaction.commit() != kErrorNone) {
        problem = "los datos no pudieron guardarse (" + errorText(lastRuntimeError()) + ")";
        return false;
    }
    return true;
}

bool loadTable(FileManager& file, const std::filesystem::path& csvPath, std::string& problem) {
    // Read in binary so CR LF pairs reach parseCsv untranslated.
    std::ifstream in(csvPath, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto rows = parseCsv(text, &problem);
    if (!rows || rows->empty()) {
        // A parse failure keeps the message parseCsv wrote, and a file with no rows gets its own;
        // a file with only a header passes, adds no rows and counts as loaded.
        problem = rows ? "el archivo está vacío" : problem;
        return false;
    }
    const auto columns = columnsOf(rows->front(), file.Definition().layout(), problem);
    if (!columns || file.Open(true) != Level::Done) {
        return false;
    }
    const bool loaded = addRowsAtOnce(file, *rows, *columns, problem);
    // Closed whether or not the rows were added.
    file.Close();
    return loaded;
}

}  // namespace

DeliveredDataReport loadDeliveredData(ThreadTables& tables, const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& workFolder) {
    DeliveredDataReport report;
    for (const DictionaryEntry& entry : dictionaryTables()) {
        const std::filesystem::path tableFile = entry.table.fileName();
        // The CSV is named after the stem of the table's file: "reftecbim.tps" is loaded from
        // "reftecbim.csv" in the data folder.
        const auto csvPath = resolveFileName(dataFolder / tableFile.stem().concat(".csv"));
        // An existing work file is never overwritten; once one entry has created a file, a later
        // entry declaring the same file, as AliasAntecedentesTecnicos does for "antetec.tps",
        // finds it and is skipped.
        if (!std::filesystem::exists(csvPath) ||
            std::filesystem::exists(resolveFileName(workFolder / tableFile))) {
            continue;
        }
        std::string problem;
        if (!loadTable(tables.file(entry.table.label()), csvPath, problem)) {
            // No half-filled table stays behind, so the next start loads the file again.
            deleteTableFile(resolveFileName(workFolder / tableFile));
            // Each failed file adds one line, so problem stays empty only when no load failed.
            report.problem += csvPath.filename().string() + ": " + problem + "\n";
            continue;
        }
        ++report.tablesLoaded;
    }
    return report;
}

}  // namespace zev
