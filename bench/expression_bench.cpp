// Filter expressions against the obvious alternative, in the same run: evaluate() of a
// three-comparison filter on a bound record next to the same test written as C++ comparisons,
// and filtering 100,000 SQLite rows with the compiled SQL next to a WHERE written by hand with
// SQLite's built-in functions.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/bindings.h"
#include "runtime/core/expression.h"
#include "runtime/core/record.h"
#include "runtime/core/text.h"
#include "runtime/tables/expression_sql_functions.h"
#include "runtime/tables/sqlite_handles.h"

namespace {

// Each F entry gives one field of the test record: its name, its type and a number; the three
// fields are the ones the filter's three comparisons read.
#define ZEV_BENCH_COMPANY_FIELDS(F) \
    F(RUT, Text, 12)                \
    F(RAZONSOCIAL, Text, 40)        \
    F(PROVEEDOROBRA, Byte, 1)
// The record's prefix "EMP" is what the filter writes before each field, as in EMP:RUT.
ZEV_DECLARE_RECORD(BenchCompany, "EMP", ZEV_BENCH_COMPANY_FIELDS, ZEV_NO_MEMOS)

constexpr const char* kFilter =
    "EMP:PROVEEDOROBRA = 1 AND (UPPER(EMP:RAZONSOCIAL) >= 'A') AND (SUB(EMP:RUT,1,3) = '211')";
// The same test in SQLite's own terms; its UPPER folds ASCII only, which these names need.
constexpr const char* kHandWrittenWhere =
    "PROVEEDOROBRA = 1 AND upper(RAZONSOCIAL) >= 'A' AND substr(RUT, 1, 3) = '211'";
// Records tested per benchmark iteration, so items processed per iteration are 1024.
constexpr std::size_t kRecords = 1024;
constexpr int kTableRows = 100'000;

// A mix of upper and lower case, accented letters and leading blanks, so the case folding and the
// comparison with 'A' do not pass every name the same way.
const std::array<const char*, 6> kNames = {"Constructora Andes", "peña y cía", "Ñandú Ltda", "acme",
                                           "Zeta Obras",         "  Blanco"};

// The fixed seed gives every benchmark the same records in each run. RUT joins a number from 200
// to 219 with one from 0 to 999 without padding, so drawing 11 and then 57 gives "21157", which
// passes the SUB(EMP:RUT,1,3) = '211' test.
std::vector<BenchCompany> records(std::size_t count) {
    std::mt19937 random(42);
    std::vector<BenchCompany> out(count);
    for (BenchCompany& record : out) {
        record.RUT = std::to_string(200 + random() % 20) + std::to_string(random() % 1000);
        record.RAZONSOCIAL = kNames[random() % kNames.size()];
        record.PROVEEDOROBRA = static_cast<std::uint8_t>(random() % 2);
    }
    return out;
}

// A company record bound on the thread, as a list view binds the record it reads into.
struct BoundCompany {
    // The expression finds its fields through the thread's bindings rather than through an
    // argument, which is why testEach copies each record into this buffer before testing it.
    BoundCompany() { zev::Bindings::ofThisThread().bindRecord(company.ref()); }

    zev::BindingScope scope;
    zev::RecordBuffer<BenchCompany> company;
};

template <typename Test>
void testEach(benchmark::State& state, BoundCompany& bound, Test test) {
    // Built before the timed loop, so making the records is not measured.
    const std::vector<BenchCompany> all = records(kRecords);
    long selected = 0;
    for (auto _ : state) {
        for (const BenchCompany& record : all) {
            *bound.company = record;
            // Both benchmarks pay the same copy into the bound buffer, so the timings differ only
            // by the test itself.
            selected += test(*bound.company) ? 1 : 0;
        }
    }
    // Keeps the count in use so the compiler cannot drop the tests as dead code.
    benchmark::DoNotOptimize(selected);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kRecords));
}

void evaluateParsedFilter(benchmark::State& state) {
    BoundCompany bound;
    // Parsed once, outside the timed loop; test() then reads whatever record is in the bound
    // buffer.
    const auto expression = zev::Expression::parse(kFilter);
    testEach(state, bound, [&](const BenchCompany&) { return expression->test(); });
}

// What the filter means, written directly on the record's fields.
void plainComparisons(benchmark::State& state) {
    BoundCompany bound;
    testEach(state, bound, [](const BenchCompany& record) {
        return record.PROVEEDOROBRA == 1 &&
               zev::text::compare(zev::text::upper(record.RAZONSOCIAL.raw()), "A") >= 0 &&
               zev::text::equal(record.RUT.raw().substr(0, 3), "211");
    });
}

// An in-memory table of kTableRows companies, with the filter functions registered.
zev::sqlite::DatabaseHandle companyTable() {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    zev::sqlite::DatabaseHandle db(raw);
    // Registered before any query is prepared, because the compiled filter's SQL may call these
    // functions.
    zev::sqlite::registerExpressionFunctions(db.get());
    sqlite3_exec(db.get(), "CREATE TABLE t (RUT TEXT, RAZONSOCIAL TEXT, PROVEEDOROBRA INTEGER)",
                 nullptr, nullptr, nullptr);
    // One transaction around all 100,000 inserts, so SQLite does not commit each row separately.
    sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db.get(), "INSERT INTO t VALUES (?, ?, ?)", -1, &insert, nullptr);
    const zev::sqlite::StatementHandle owned(insert);
    for (const BenchCompany& record : records(kTableRows)) {
        const std::string rut = record.RUT.str();
        const std::string name = record.RAZONSOCIAL.str();
        // SQLITE_TRANSIENT makes SQLite copy the text, because rut and name are destroyed at the
        // end of each pass.
        sqlite3_bind_text(insert, 1, rut.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, record.PROVEEDOROBRA);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

void countRows(benchmark::State& state, const std::string& where,
               const std::vector<zev::Value>& parameters) {
    // The table is filled before the timed loop, so only the counting query is measured.
    const auto db = companyTable();
    sqlite3_stmt* raw = nullptr;
    const std::string query = "SELECT count(*) FROM t WHERE " + where;
    if (sqlite3_prepare_v2(db.get(), query.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db.get()));
        return;
    }
    const zev::sqlite::StatementHandle statement(raw);
    // The hand-written WHERE has no parameters, so its list is empty.
    zev::sqlite::bindExpressionParameters(raw, parameters);
    long selected = 0;
    for (auto _ : state) {
        sqlite3_step(raw);
        // Reset after each step so the same prepared statement runs again on the next iteration.
        selected = sqlite3_column_int64(raw, 0);
        sqlite3_reset(raw);
    }
    // Reported so the two queries can be checked to select the same number of rows.
    state.counters["selected"] = static_cast<double>(selected);
    state.SetItemsProcessed(state.iterations() * kTableRows);
}

void compiledSql(benchmark::State& state) {
    // The record stays bound while the filter is parsed and compiled, as it does in
    // evaluateParsedFilter.
    const BoundCompany bound;
    // For a name such as EMP:RUT, substr(4) drops the four characters "EMP:" and gives the quoted
    // column name "RUT" of table t.
    const auto sql = zev::Expression::parse(kFilter)->toSql(
        [](std::string_view name) { return "\"" + std::string(name.substr(4)) + "\""; });
    countRows(state, sql->where, sql->parameters);
}

void handWrittenSql(benchmark::State& state) {
    countRows(state, kHandWrittenWhere, {});
}

}  // namespace

BENCHMARK(evaluateParsedFilter);
BENCHMARK(plainComparisons);
// The table queries take far longer than the per-record tests, so they are reported in
// milliseconds.
BENCHMARK(compiledSql)->Unit(benchmark::kMillisecond);
BENCHMARK(handWrittenSql)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
