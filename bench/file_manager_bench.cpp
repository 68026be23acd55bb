// Adding companies in one transaction through the file manager against SQLite's plain prepared
// inserts of the same rows, in the same run: a table of the same columns, the same collation and
// the same indexes, written with the same synchronous setting in a fresh folder each time.
//
// The count of records per iteration is 100,000; "--records=N" changes it (a smaller count
// keeps a profiler's run short).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/tables/empresas.h"
#include "framework/error_manager.h"
#include "framework/file_manager.h"
#include "runtime/core/record.h"
#include "runtime/tables/case_folding_collation.h"
#include "runtime/tables/local_tables.h"
#include "runtime/tables/sqlite_handles.h"

namespace {

using zev::EmpresasRecord;

// Taken from --records=N in main before the benchmarks are registered; otherwise 100,000.
long long recordsPerIteration = 100'000;

// A new folder under the temporary directory, removed when the value goes.
class TempFolder {
public:
    // mkdtemp replaces the X's in place. If it fails, path_ stays empty and made() returns false.
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zev-fm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// What one company row holds besides blanks and zeros; both paths write exactly these values.
struct CompanyRow {
    // snprintf cuts any longer text to these sizes, still ending it with a terminator.
    char rut[16];
    char razonSocial[48];
    char nombreComercial[48];
    char giro[64];
    char localidad[32];
    std::int64_t proveedorObra;
    std::int64_t codigoPostal;
    std::int64_t vigenciaBps;
    std::int64_t vigenciaDgi;
    std::int64_t emisionRnap;
    double montoVecaLibre;
    std::int64_t validado;
};

constexpr std::array<const char*, 8> kLocalities = {
    "Montevideo", "Canelones", "Maldonado", "Salto", "Paysandu", "Rivera", "Colonia", "Durazno"};

// Row n of the run: unique RUTs of 12 digits in a scattered order, names repeating now and then.
void makeRow(long long n, CompanyRow& row) {
    // For example, n = 2 gives 15,838. Every result is below 1,000,003, so it fits the seven
    // digits the names print.
    const long long scattered = n * 7'919 % 1'000'003;
    // The 12-digit RUT is 100,000,000,000 plus (n × 999,983 mod 900,000,000,000); for example, n =
    // 1 gives 100000999983. 999,983 shares no factor with 900,000,000,000, so RUTs do not repeat
    // while n stays below 900,000,000,000.
    std::snprintf(row.rut, sizeof row.rut, "%012lld",
                  100'000'000'000LL + n * 999'983LL % 900'000'000'000LL);
    std::snprintf(row.razonSocial, sizeof row.razonSocial, "Razon Social %07lld S.A.", scattered);
    std::snprintf(row.nombreComercial, sizeof row.nombreComercial, "Comercial %07lld",
                  scattered / 3);
    // Only 53 different GIRO texts, so the values repeat down the table.
    std::snprintf(row.giro, sizeof row.giro, "Giro %02lld: obras, servicios y suministros", n % 53);
    std::snprintf(row.localidad, sizeof row.localidad, "%s",
                  kLocalities[static_cast<std::size_t>(n) % kLocalities.size()]);
    row.proveedorObra = n % 2;
    row.codigoPostal = 11'000 + n % 900;
    // The three date-like fields cycle every 3,650 rows from different bases.
    row.vigenciaBps = 80'000 + n % 3'650;
    row.vigenciaDgi = 80'100 + n % 3'650;
    row.emisionRnap = 79'000 + n % 3'650;
    row.montoVecaLibre = static_cast<double>(n) * 12.5;
    row.validado = 1;
}

// ---- through the file manager ---------------------------------------------------------------

// The record buffer and its file manager over a local table, as the framework's tests build it.
struct ManagedEmpresas {
    // buffer is declared before manager, so it is built before manager's initializer passes
    // buffer.ref(). Putting the members in the other order would hand over the ref of an unbuilt
    // buffer.
    ManagedEmpresas(const std::filesystem::path& folder, zev::ErrorManager& errors)
        : manager(zev::empresasTable(),
                  zev::makeLocalTable(zev::empresasTable(), buffer.ref(), folder), buffer.ref(),
                  errors) {}

    zev::RecordBuffer<EmpresasRecord> buffer;
    zev::FileManager manager;
};

// The casts narrow the row's 64-bit numbers; the values makeRow gives fit the field types, the
// largest being a postal code of 11,899.
void fill(EmpresasRecord& record, const CompanyRow& row) {
    record.RUT = row.rut;
    record.RAZONSOCIAL = row.razonSocial;
    record.NOMBRECOMERCIAL = row.nombreComercial;
    record.GIRO = row.giro;
    record.LOCALIDAD = row.localidad;
    record.PROVEEDOROBRA = static_cast<std::uint8_t>(row.proveedorObra);
    record.CODIGOPOSTAL = static_cast<std::int32_t>(row.codigoPostal);
    record.VIGENCIACERTBPS = static_cast<std::int32_t>(row.vigenciaBps);
    record.VIGENCIACERTDGI = static_cast<std::int32_t>(row.vigenciaDgi);
    record.FECHAEMISIONRNAP = static_cast<std::int32_t>(row.emisionRnap);
    record.MONTOVECALIBRE = row.montoVecaLibre;
    record.VALIDADO = static_cast<std::uint8_t>(row.validado);
}

void BM_FileManagerInsertInOneTransaction(benchmark::State& state) {
    const long long records = state.range(0);
    TempFolder logs;
    zev::ErrorManager errors(logs.path());
    CompanyRow row{};
    for (auto _ : state) {
        // Making the folder and opening the table are not timed.
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        auto table = std::make_unique<ManagedEmpresas>(folder->path(), errors);
        // Timing is resumed before the skip so the loop is not left with timing paused.
        if (!folder->made() || table->manager.OpenQuiet(true) != zev::Level::Done) {
            state.ResumeTiming();
            state.SkipWithError("the table could not be created");
            break;
        }
        // The transaction is given a list holding only this table's driver.
        zev::TableDriver* const tables[] = {&table->manager.Driver()};
        state.ResumeTiming();

        if (table->manager.Driver().startTransaction(tables, 10) != 0) {
            state.SkipWithError("the transaction did not start");
            break;
        }
        for (long long n = 0; n < records; ++n) {
            // Clearing first leaves every field fill does not set blank or zero, which is what the
            // plain path binds for those columns.
            zev::clearRecord(table->buffer.ref());
            makeRow(n, row);
            fill(*table->buffer, row);
            // The break leaves only the inner loop; the commit below is still attempted.
            if (table->manager.InsertQuiet() != zev::Level::Done) {
                state.SkipWithError("a record was not added");
                break;
            }
        }
        // The commit, with its sync to disk, is part of the timed work.
        if (table->manager.Driver().commit() != 0) {
            state.SkipWithError("the transaction was not committed");
        }

        // The count check and closing the table are not timed.
        state.PauseTiming();
        if (table->manager.Driver().records() != records) {
            state.SkipWithError("the table does not hold every record");
        }
        // The table is closed before its folder is removed.
        table.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * records);
}

// ---- plain SQLite -------------------------------------------------------------------------

std::string columnType(zev::FieldType type) {
    // Text columns use the case-folding collation. Real becomes REAL and every other field type
    // becomes INTEGER.
    switch (type) {
        case zev::FieldType::Text:
            return "TEXT COLLATE " + std::string(zev::sqlite::kCaseFoldingCollation);
        case zev::FieldType::Real:
            return "REAL";
        default:
            return "INTEGER";
    }
}

// The company table's columns (its fields, then its memo) in record order, plus the change
// counter every local table carries, and an index for each key of the table's definition.
std::string plainSchema() {
    const zev::RecordLayout& layout = EmpresasRecord::layout();
    // The change counter comes first and defaults to 0; the plain insert leaves it out, so each
    // row gets that default.
    std::string sql = "CREATE TABLE empresas (zev_cambios INTEGER NOT NULL DEFAULT 0";
    for (const zev::FieldDescriptor& field : layout.fields()) {
        sql += ", " + std::string(field.name) + " " + columnType(field.type);
    }
    for (const zev::MemoDescriptor& memo : layout.memos()) {
        sql += ", " + std::string(memo.name) + " TEXT";
    }
    sql += ");";
    for (const zev::KeyDefinition& key : zev::empresasTable().keys()) {
        // The index name is the part of the label after ':'. With no ':', find gives npos, npos +
        // 1 wraps to 0, and the whole label is used.
        const std::string name = key.label.substr(key.label.find(':') + 1);
        sql += std::string(key.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + name +
               " ON empresas (";
        for (std::size_t i = 0; i < key.components.size(); ++i) {
            // Each key component gives a field index into the layout and a direction.
            sql += (i == 0 ? "" : ", ") +
                   std::string(layout.fields()[key.components[i].field].name) +
                   (key.components[i].ascending ? " ASC" : " DESC");
        }
        sql += ");";
    }
    return sql;
}

// Columns and '?' marks follow field order and then memo order, the same order parameterSources
// uses, so parameter i + 1 gets sources[i].
std::string plainInsert() {
    const zev::RecordLayout& layout = EmpresasRecord::layout();
    std::string columns;
    std::string parameters;
    std::size_t count = 0;
    for (const zev::FieldDescriptor& field : layout.fields()) {
        columns += (count == 0 ? "" : ", ") + std::string(field.name);
        parameters += (count == 0 ? "?" : ", ?");
        ++count;
    }
    for (const zev::MemoDescriptor& memo : layout.memos()) {
        columns += ", " + std::string(memo.name);
        parameters += ", ?";
    }
    return "INSERT INTO empresas (" + columns + ") VALUES (" + parameters + ")";
}

// What each parameter of the plain insert takes: a value of the row, or a blank or zero.
enum class Source {
    BlankText,
    Zero,
    ZeroReal,
    Rut,
    RazonSocial,
    NombreComercial,
    Giro,
    Localidad,
    ProveedorObra,
    CodigoPostal,
    VigenciaBps,
    VigenciaDgi,
    EmisionRnap,
    MontoVecaLibre,
    Validado,
};

// Built once, before the timed loop. Fields not named below are blank text, 0 or 0.0 by type,
// matching what clearRecord leaves on the file manager path.
std::vector<Source> parameterSources() {
    const zev::RecordLayout& layout = EmpresasRecord::layout();
    const std::pair<std::string_view, Source> filled[] = {
        {"RUT", Source::Rut},
        {"RAZONSOCIAL", Source::RazonSocial},
        {"NOMBRECOMERCIAL", Source::NombreComercial},
        {"GIRO", Source::Giro},
        {"LOCALIDAD", Source::Localidad},
        {"PROVEEDOROBRA", Source::ProveedorObra},
        {"CODIGOPOSTAL", Source::CodigoPostal},
        {"VIGENCIACERTBPS", Source::VigenciaBps},
        {"VIGENCIACERTDGI", Source::VigenciaDgi},
        {"FECHAEMISIONRNAP", Source::EmisionRnap},
        {"MONTOVECALIBRE", Source::MontoVecaLibre},
        {"VALIDADO", Source::Validado},
    };
    std::vector<Source> sources;
    for (const zev::FieldDescriptor& field : layout.fields()) {
        Source source = field.type == zev::FieldType::Text   ? Source::BlankText
                        : field.type == zev::FieldType::Real ? Source::ZeroReal
                                                             : Source::Zero;
        // Matched by field name, so a listed name that is not in the layout has no effect.
        for (const auto& [name, value] : filled) {
            if (field.name == name) {
                source = value;
            }
        }
        sources.push_back(source);
    }
    // Every memo column is bound as blank text.
    sources.insert(sources.end(), layout.memos().size(), Source::BlankText);
    return sources;
}

int bindText(sqlite3_stmt* insert, int parameter, const char* text) {
    // SQLITE_STATIC, because row is only rewritten by the next makeRow, after this row has been
    // stepped and reset.
    return sqlite3_bind_text(insert, parameter, text, static_cast<int>(std::strlen(text)),
                             SQLITE_STATIC);
}

// Stops at the first bind that fails and returns its code; SQLite numbers parameters from 1, hence
// i + 1.
int bindRow(sqlite3_stmt* insert, const std::vector<Source>& sources, const CompanyRow& row) {
    int result = SQLITE_OK;
    for (std::size_t i = 0; i < sources.size() && result == SQLITE_OK; ++i) {
        const int parameter = static_cast<int>(i) + 1;
        switch (sources[i]) {
            case Source::BlankText:
                result = sqlite3_bind_text(insert, parameter, "", 0, SQLITE_STATIC);
                break;
            case Source::Zero:
                result = sqlite3_bind_int64(insert, parameter, 0);
                break;
            case Source::ZeroReal:
                result = sqlite3_bind_double(insert, parameter, 0.0);
                break;
            case Source::Rut:
                result = bindText(insert, parameter, row.rut);
                break;
            case Source::RazonSocial:
                result = bindText(insert, parameter, row.razonSocial);
                break;
            case Source::NombreComercial:
                result = bindText(insert, parameter, row.nombreComercial);
                break;
            case Source::Giro:
                result = bindText(insert, parameter, row.giro);
                break;
            case Source::Localidad:
                result = bindText(insert, parameter, row.localidad);
                break;
            case Source::ProveedorObra:
                result = sqlite3_bind_int64(insert, parameter, row.proveedorObra);
                break;
            case Source::CodigoPostal:
                result = sqlite3_bind_int64(insert, parameter, row.codigoPostal);
                break;
            case Source::VigenciaBps:
                result = sqlite3_bind_int64(insert, parameter, row.vigenciaBps);
                break;
            case Source::VigenciaDgi:
                result = sqlite3_bind_int64(insert, parameter, row.vigenciaDgi);
                break;
            case Source::EmisionRnap:
                result = sqlite3_bind_int64(insert, parameter, row.emisionRnap);
                break;
            case Source::MontoVecaLibre:
                result = sqlite3_bind_double(insert, parameter, row.montoVecaLibre);
                break;
            case Source::Validado:
                result = sqlite3_bind_int64(insert, parameter, row.validado);
                break;
        }
    }
    return result;
}

bool execute(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

long long countRows(sqlite3* db) {
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM empresas", -1, &prepared, nullptr);
    const zev::sqlite::StatementHandle count(prepared);
    // Returns -1 when preparing or stepping fails, so a failed count never matches the expected
    // record count.
    return count != nullptr && sqlite3_step(count.get()) == SQLITE_ROW
               ? sqlite3_column_int64(count.get(), 0)
               : -1;
}

void BM_PlainInsertInOneTransaction(benchmark::State& state) {
    const long long records = state.range(0);
    // Schema, insert text and sources are built once, outside the timed loop.
    const std::string schema = plainSchema();
    const std::string insertSql = plainInsert();
    const std::vector<Source> sources = parameterSources();
    CompanyRow row{};
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        sqlite3* raw = nullptr;
        // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection locking; the connection is only used
        // on this thread.
        const int opened = sqlite3_open_v2(
            (folder->path() / "empresas.db").c_str(), &raw,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Wrapped right away, so the connection is closed on every path, the failed ones included.
        zev::sqlite::DatabaseHandle db(raw);
        // The driver's settings: its collation, the default rollback journal, full sync.
        if (!folder->made() || opened != SQLITE_OK ||
            zev::sqlite::registerCaseFoldingCollation(raw) != SQLITE_OK ||
            !execute(raw, "PRAGMA synchronous=FULL") || !execute(raw, schema)) {
            state.ResumeTiming();
            state.SkipWithError("the plain table could not be created");
            break;
        }
        state.ResumeTiming();

        sqlite3_stmt* prepared = nullptr;
        // Prepared inside the timed part, as the file manager's own setup is;
        // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be reused many times.
        sqlite3_prepare_v3(raw, insertSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared,
                           nullptr);
        const zev::sqlite::StatementHandle insert(prepared);
        if (insert == nullptr || !execute(raw, "BEGIN")) {
            state.SkipWithError("the plain transaction did not start");
            break;
        }
        for (long long n = 0; n < records; ++n) {
            makeRow(n, row);
            const int bound = bindRow(insert.get(), sources, row);
            const int stepped = bound == SQLITE_OK ? sqlite3_step(insert.get()) : bound;
            // Reset even after a failed bind or step, so the statement is not left mid-run.
            sqlite3_reset(insert.get());
            if (stepped != SQLITE_DONE) {
                state.SkipWithError("a plain row was not added");
                break;
            }
        }
        if (!execute(raw, "COMMIT")) {
            state.SkipWithError("the plain transaction was not committed");
        }

        state.PauseTiming();
        // Not timed, like the check on the file manager path.
        if (countRows(raw) != records) {
            state.SkipWithError("the plain table does not hold every row");
        }
        // The connection is closed before its folder is removed.
        db.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * records);
}

// Takes "--records=N" out of the arguments before the library reads them.
void takeRecordsArgument(int& argc, char** argv) {
    constexpr std::string_view kFlag = "--records=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // If the flag is given more than once, the last value wins. atoll gives 0 for a value that
        // is not a number.
        if (argument.starts_with(kFlag)) {
            recordsPerIteration = std::atoll(argv[i] + kFlag.size());
        } else {
            // Compacts argv over the removed flag so the library never sees it.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
    // Must run before registration, which reads recordsPerIteration into Arg, and before
    // Initialize, which would report the flag as unrecognized.
    takeRecordsArgument(argc, argv);
    for (const auto& [name, function] :
         {std::pair{"BM_FileManagerInsertInOneTransaction", &BM_FileManagerInsertInOneTransaction},
          std::pair{"BM_PlainInsertInOneTransaction", &BM_PlainInsertInOneTransaction}}) {
        benchmark::RegisterBenchmark(name, function)
            ->Arg(recordsPerIteration)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
