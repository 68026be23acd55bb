// Reading local tables through the driver against SQLite's plain prepared statements doing the
// same work, in the same run: the 20 records after a key value at the middle of the table, and
// a fetch by a unique key, on tables of 10,000 and 1,000,000 records.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "runtime/core/record.h"
#include "runtime/tables/case_folding_collation.h"
#include "runtime/tables/local_tables.h"
#include "runtime/tables/sqlite_handles.h"

namespace {

// The fields the record is declared from, each as name, type and size.
#define ZEV_BENCH_FIELDS(F) \
    F(RUT, Text, 12)        \
    F(NOMBRE, Text, 30)     \
    F(FECHA, Date, 4)       \
    F(MONTO, Real, 8)       \
    F(NUMERO, Long, 4)
ZEV_DECLARE_RECORD(BenchRecord, "BEN", ZEV_BENCH_FIELDS, ZEV_NO_MEMOS)

constexpr int kByRut = 0;
// Records each read benchmark takes after the middle key; the plain query uses LIMIT 20 to match.
constexpr int kRecordsRead = 20;

const zev::TableDefinition& benchTable() {
    // kByRut, 0, selects the first key, the one on RUT.
    static const zev::TableDefinition definition(
        "Bench", "bench.tps", BenchRecord::layout(),
        {
            {"BEN:CLAVERUT", {"BEN:RUT"}, true, true, ""},
            {"BEN:CLAVENOMBRE", {"BEN:NOMBRE", "-BEN:FECHA"}, false, false, ""},
        });
    return definition;
}

std::string rutOf(long long n) {
    char rut[16];
    // n=42 gives "R00000042", the same text the fill writes with printf('R%08d', i), so keys built
    // here find the filled rows.
    std::snprintf(rut, sizeof rut, "R%08lld", n);
    return rut;
}

// One folder per run, removed at its end, with one table file per size built once.
class BenchFiles {
public:
    BenchFiles() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zev-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX, so each run gets a folder of its own.
        root_ = mkdtemp(pattern.data());
    }
    // The shared instance is static, so this runs at program exit and removes every size's table.
    ~BenchFiles() { std::filesystem::remove_all(root_); }

    std::filesystem::path folderFor(long long records) {
        const std::filesystem::path folder = root_ / std::to_string(records);
        // A size is built the first time any benchmark asks for it, and reused after that.
        if (!std::filesystem::exists(folder)) {
            std::filesystem::create_directory(folder);
            build(folder, records);
        }
        return folder;
    }

private:
    // The driver creates the file; one bulk insert fills it.
    static void build(const std::filesystem::path& folder, long long records) {
        BenchBuffer buffer;
        // The driver writes the file and its schema; the rows are inserted through plain SQLite
        // afterwards.
        zev::makeLocalTable(benchTable(), buffer.ref(), folder)->create();
        sqlite3* db = nullptr;
        sqlite3_open((folder / "bench.tps").c_str(), &db);
        // Registered before the insert, since SQLite must have any collation the schema refers to
        // in order to fill its indexes.
        zev::sqlite::registerCaseFoldingCollation(db);
        // The recursive count runs i from 0 while i+1 is below the record count, giving exactly
        // that many rows. Names repeat every 997 rows, and NUMERO equals i.
        const std::string fill =
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
            std::to_string(records) +
            ") INSERT INTO registros (RUT, NOMBRE, FECHA, MONTO, NUMERO) "
            "SELECT printf('R%08d', i), 'Nombre ' || (i % 997), 80000 + i % 3650, i * 0.5, i "
            "FROM n";
        sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    using BenchBuffer = zev::RecordBuffer<BenchRecord>;

    std::filesystem::path root_;
};

// One set of files for every benchmark, made on first use.
BenchFiles& files() {
    static BenchFiles shared;
    return shared;
}

// A record as a plain reader would copy it out of a row.
struct PlainRow {
    long long rowid;
    std::string rut;
    std::string nombre;
    int fecha;
    double monto;
    int numero;
};

// Copies every column into owned values, as a plain reader would; the text uses the column's byte
// length.
PlainRow readRow(sqlite3_stmt* statement) {
    auto text = [statement](int column) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    };
    return {sqlite3_column_int64(statement, 0),
            text(1),
            text(2),
            sqlite3_column_int(statement, 3),
            sqlite3_column_double(statement, 4),
            sqlite3_column_int(statement, 5)};
}

struct PlainConnection {
    explicit PlainConnection(long long records) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2((files().folderFor(records) / "bench.tps").c_str(), &raw,
                        SQLITE_OPEN_READWRITE, nullptr);
        db.reset(raw);
        zev::sqlite::registerCaseFoldingCollation(raw);
    }
    zev::sqlite::StatementHandle prepare(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement is kept and reused for every
        // iteration.
        sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        return zev::sqlite::StatementHandle(statement);
    }
    zev::sqlite::DatabaseHandle db;
};

struct DriverTable {
    explicit DriverTable(long long records, bool quickScan)
        : driver(zev::makeLocalTable(benchTable(), buffer.ref(), files().folderFor(records))) {
        driver->open(zev::kOpenShared);
        // The QUICKSCAN setting is the only difference between the two driver read benchmarks.
        driver->send(quickScan ? "QUICKSCAN=on" : "QUICKSCAN=off");
    }
    zev::RecordBuffer<BenchRecord> buffer;
    std::unique_ptr<zev::TableDriver> driver;
};

void readAfterMiddleThroughDriver(benchmark::State& state, bool quickScan) {
    const long long records = state.range(0);
    DriverTable table(records, quickScan);
    // For 10,000 records this is "R00005000".
    const std::string middle = rutOf(records / 2);
    for (auto _ : state) {
        // The key value goes into the buffer before setToKeyValue positions the driver on it; each
        // next then reads one record.
        table.buffer->RUT = middle;
        table.driver->setToKeyValue(kByRut);
        for (int i = 0; i < kRecordsRead; ++i) {
            if (table.driver->next() != 0) {
                state.SkipWithError("the table ended early");
            }
        }
        benchmark::DoNotOptimize(table.buffer->NUMERO);
    }
    state.SetItemsProcessed(state.iterations() * kRecordsRead);
}

void BM_DriverReadAfterMiddleQuickScan(benchmark::State& state) {
    readAfterMiddleThroughDriver(state, true);
}

void BM_DriverReadAfterMiddle(benchmark::State& state) {
    readAfterMiddleThroughDriver(state, false);
}

void BM_PlainKeysetAfterMiddle(benchmark::State& state) {
    const long long records = state.range(0);
    PlainConnection plain(records);
    const auto query = plain.prepare(
        "SELECT rowid, RUT, NOMBRE, FECHA, MONTO, NUMERO FROM registros "
        "WHERE RUT >= ?1 ORDER BY RUT, rowid LIMIT 20");
    const std::string middle = rutOf(records / 2);
    for (auto _ : state) {
        sqlite3_bind_text(query.get(), 1, middle.c_str(), -1, SQLITE_STATIC);
        int read = 0;
        while (sqlite3_step(query.get()) == SQLITE_ROW) {
            benchmark::DoNotOptimize(readRow(query.get()));
            ++read;
        }
        sqlite3_reset(query.get());
        // Fewer than 20 rows means the table ended before the page was full.
        if (read != kRecordsRead) {
            state.SkipWithError("the table ended early");
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecordsRead);
}

void BM_DriverFetchUnique(benchmark::State& state) {
    const long long records = state.range(0);
    DriverTable table(records, false);
    long long n = 0;
    for (auto _ : state) {
        table.buffer->RUT = rutOf(n);
        if (table.driver->fetch(kByRut) != 0) {
            state.SkipWithError("a record is missing");
        }
        benchmark::DoNotOptimize(table.buffer->NUMERO);
        // Steps by 7919 modulo the size, so fetches jump around the table: with 10,000 records the
        // keys go 0, 7919, 5838 and so on.
        n = (n + 7919) % records;
    }
}

void BM_PlainFetchUnique(benchmark::State& state) {
    const long long records = state.range(0);
    PlainConnection plain(records);
    const auto query = plain.prepare(
        "SELECT rowid, RUT, NOMBRE, FECHA, MONTO, NUMERO FROM registros WHERE RUT = ?1");
    long long n = 0;
    for (auto _ : state) {
        const std::string rut = rutOf(n);
        sqlite3_bind_text(query.get(), 1, rut.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(query.get()) != SQLITE_ROW) {
            state.SkipWithError("a record is missing");
        }
        benchmark::DoNotOptimize(readRow(query.get()));
        sqlite3_reset(query.get());
        // The same sequence as the driver fetch, so both benchmarks look up the same keys.
        n = (n + 7919) % records;
    }
}

}  // namespace

// Every benchmark runs at both sizes and reuses the same table files.
BENCHMARK(BM_DriverReadAfterMiddleQuickScan)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_DriverReadAfterMiddle)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_PlainKeysetAfterMiddle)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_DriverFetchUnique)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_PlainFetchUnique)->Arg(10'000)->Arg(1'000'000);

BENCHMARK_MAIN();
