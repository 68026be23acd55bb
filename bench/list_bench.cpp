// The first page of a 20-row company list ordered by business name, through the view manager,
// against the plain SQLite query that returns the same page, at 10,000 and at 1,000,000
// companies; with and without a filtered locator ("Razon Social 0012...": the names that start
// with what was typed). The tables are made once under the temporary directory and kept for
// later runs (zev-list-bench-<count>). Counters: the heap the open view holds, which must not
// grow with the table.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "dictionary/tables/empresas.h"
#include "framework/error_manager.h"
#include "framework/file_manager.h"
#include "framework/relation_manager.h"
#include "framework/view_manager.h"
#include "runtime/core/record.h"
#include "runtime/tables/case_folding_collation.h"
#include "runtime/tables/local_tables.h"
#include "runtime/tables/sqlite_handles.h"

namespace {

using zev::EmpresasRecord;

// Rows on one page of the list; the view loop stops at this count, and the plain query asks for
// the same count with LIMIT 20.
constexpr int kPage = 20;
// Seventeen characters, which is why the filter and the plain query compare the first 17
// characters of the name; it matches the names whose seven-digit number runs from 0012000 to
// 0012999.
constexpr const char* kTyped = "Razon Social 0012";  // what the filtered locator has

// The folder is never removed, so a table filled once is reused by later runs with the same count.
std::filesystem::path folderFor(long long companies) {
    return std::filesystem::temp_directory_path() / ("zev-list-bench-" + std::to_string(companies));
}

// Members are built in declaration order, so the buffer exists before the file manager takes its
// reference, and the relation is built on the finished manager.
struct Companies {
    Companies(const std::filesystem::path& folder, zev::ErrorManager& errors)
        : manager(zev::empresasTable(),
                  zev::makeLocalTable(zev::empresasTable(), buffer.ref(), folder), buffer.ref(),
                  errors),
          relation(manager) {}

    zev::RecordBuffer<EmpresasRecord> buffer;
    zev::FileManager manager;
    zev::RelationManager relation;
};

// Fills a new table once: names scattered so the key order differs from the order of adding.
bool ensureTable(long long companies, zev::ErrorManager& errors) {
    const auto folder = folderFor(companies);
    // The "done" mark is written only after a successful commit, so a folder without it holds a
    // partial table.
    if (std::filesystem::exists(folder / "done")) {
        return true;
    }
    // A partial table left by a failed fill is wiped before filling again.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Companies table(folder, errors);
    if (table.manager.OpenQuiet(true) != zev::Level::Done ||
        table.manager.EnsureOpen(zev::UseKind::Write) != zev::Level::Done) {
        return false;
    }
    zev::TableDriver* driver = &table.manager.Driver();
    // All the adds go in one transaction on this one driver, committed once at the end.
    if (driver->startTransaction({&driver, 1}, 5) != 0) {
        return false;
    }
    char text[64];
    for (long long n = 0; n < companies; ++n) {
        // Cleared for every record so no field carries over from the previous one.
        table.buffer.clear();
        // RUTs are unique and rise with n: n=0 gives "100000000000", n=1 gives "100000000001".
        std::snprintf(text, sizeof text, "%012lld", 100'000'000'000LL + n);
        table.buffer->RUT = text;
        // The number is n*7919 modulo 1000003, so n=0, 1, 2 give 0000000, 0007919 and 0015838, and
        // the name order differs from the order of adding.
        std::snprintf(text, sizeof text, "Razon Social %07lld S.A.", n * 7'919 % 1'000'003);
        table.buffer->RAZONSOCIAL = text;
        if (driver->add() != 0) {
            // Rolled back so nothing is committed and the "done" mark is never written.
            driver->rollback();
            return false;
        }
    }
    if (driver->commit() != 0) {
        return false;
    }
    table.manager.Close();
    std::FILE* done = std::fopen((folder / "done").c_str(), "w");
    if (done != nullptr) {
        std::fclose(done);
    }
    return true;
}

std::size_t heapInUse() {
    // glibc's count of bytes in use by allocated blocks.
    return mallinfo2().uordblks;
}

void BM_ViewFirstPage(benchmark::State& state) {
    const long long companies = state.range(0);
    const bool filtered = state.range(1) != 0;
    zev::ErrorManager errors(std::filesystem::temp_directory_path());
    if (!ensureTable(companies, errors)) {
        state.SkipWithError("the companies could not be written");
        return;
    }
    // Taken before the table and view are made, so the counter covers the table, the relation and
    // the open view together.
    const std::size_t before = heapInUse();
    auto table = std::make_unique<Companies>(folderFor(companies), errors);
    zev::BindingScope scope;
    zev::ViewManager view(errors);
    view.Init(table->relation);
    view.AddOrder(1);  // EMP:CLAVERAZONSOCIAL
    if (filtered) {
        view.SetFilter(std::string("SUB(EMP:RAZONSOCIAL,1,17) = '") + kTyped + "'",
                       zev::kLocatorFilter);
    }
    // Both the filter and the prefix range are set before Open, so the view opens with them.
    if (filtered) {
        view.SetPrefixRange(kTyped);  // as the filtered locator does
    }
    view.Open();
    int rows = 0;
    table->relation.SetFastScan(true);  // as the list does while it fills a page
    for (auto _ : state) {
        // Reset before each page, so every iteration reads the first page again.
        view.Reset();
        rows = 0;
        // Stops at a full page or at the first Next that is not Done; with the filter the page can
        // hold fewer than 20 rows.
        while (rows < kPage && view.Next() == zev::Level::Done) {
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    // Measured before Release, while the view is still open.
    state.counters["heap_bytes"] = static_cast<double>(heapInUse() - before);
    view.Release();
}

void BM_PlainSqliteFirstPage(benchmark::State& state) {
    const long long companies = state.range(0);
    const bool filtered = state.range(1) != 0;
    zev::ErrorManager errors(std::filesystem::temp_directory_path());
    if (!ensureTable(companies, errors)) {
        state.SkipWithError("the companies could not be written");
        return;
    }
    // The file the local table wrote; its rows are in the table "registros".
    const auto file = folderFor(companies) / "empresas.tps";
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    zev::sqlite::DatabaseHandle db(raw);
    // SQLite can only compare with a collation that is registered on the connection, so it is
    // registered before the statement is prepared.
    zev::sqlite::registerCaseFoldingCollation(db.get());
    // The rowid breaks ties between equal names, so the page order is fixed.
    const std::string sql = std::string("SELECT * FROM registros") +
                            (filtered ? " WHERE substr(\"RAZONSOCIAL\",1,17) = ?1" : "") +
                            " ORDER BY \"RAZONSOCIAL\", rowid LIMIT 20";
    sqlite3_stmt* raw_statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw_statement, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db.get()));
        return;
    }
    zev::sqlite::StatementHandle statement(raw_statement);
    int rows = 0;
    for (auto _ : state) {
        if (filtered) {
            // kTyped is a string literal, so SQLITE_STATIC lets SQLite use it without a copy.
            sqlite3_bind_text(statement.get(), 1, kTyped, -1, SQLITE_STATIC);
        }
        rows = 0;
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            // Reads a text column so that each row's data is actually fetched.
            benchmark::DoNotOptimize(sqlite3_column_text(statement.get(), 1));
            ++rows;
        }
        // Reset so the next iteration runs the same statement again.
        sqlite3_reset(statement.get());
    }
    state.counters["rows"] = rows;
}

// Four runs for each benchmark: 10,000 and 1,000,000 companies, each without and with the filter.
void sizes(benchmark::internal::Benchmark* b) {
    for (const long long companies : {10'000LL, 1'000'000LL}) {
        for (const int filtered : {0, 1}) {
            b->Args({companies, filtered});
        }
    }
    b->ArgNames({"companies", "filtered"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ViewFirstPage)->Apply(sizes);
BENCHMARK(BM_PlainSqliteFirstPage)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
