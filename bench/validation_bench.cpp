// The company's checks (a company ticked as Proveedor de Obra and BIM, so every table the checks
// read is read) against the plain SQLite reads they need, in the same run: the company's bank
// accounts by RUT until the BROU account in Pesos (the last of its 20), its first financial
// statement (of 10) and its BIM data. The company has 50 track records too, which the checks do
// not read, among 300 other companies with as many rows each. The checks run with the tables
// already open, as the company form keeps them, and with the tables closed, as a first run opens
// them; the plain reads use statements prepared once.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "dictionary/tables/antecedentes_tecnicos.h"
#include "dictionary/tables/bim.h"
#include "dictionary/tables/cuentas_bancarias.h"
#include "dictionary/tables/empresas.h"
#include "dictionary/tables/informacion_financiera.h"
#include "dictionary/thread_tables.h"
#include "framework/error_manager.h"
#include "registry/company_validation.h"
#include "runtime/core/record.h"
#include "runtime/tables/case_folding_collation.h"
#include "runtime/tables/sqlite_handles.h"

namespace {

using zev::Level;
using zev::ThreadTables;

// The checked company is 301 / 2 = 150, so 150 companies come before it and 150 after it in every
// table, each with as many rows as it has.
constexpr int kCompanies = 301;  // the company checked is the middle one
constexpr int kAccounts = 20;
constexpr int kStatements = 10;
constexpr int kTrackRecords = 50;

// A new folder under the temporary directory, removed when the value goes.
class TempFolder {
public:
    // mkdtemp replaces the trailing XXXXXX of the pattern in place, so it takes the string's own
    // buffer. If it fails, path_ stays empty and made() reports false.
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zev-validation-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    // remove_all with an error_code does not throw, so a failed removal ends quietly. With an
    // empty path_ there is nothing to remove.
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted because each copy would remove the same folder when it goes.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Builds "21" and then the number padded to ten digits. Example: company 150 gives 150 × 7919 =
// 1187850, and 1187850 mod 1000003 = 187847, so the RUT is "210000187847". Every value is below
// 1000003, so it always fits in the buffer. Because 7919 shares no factor with 1000003, companies
// 0 to 300 get distinct RUTs.
std::string rutOf(int company) {
    char rut[16];
    std::snprintf(rut, sizeof rut, "21%010d", company * 7'919 % 1'000'003);
    return rut;
}

// Computed once and shared by fillCompany and the plain reads, so both look up the same company.
const std::string& checkedRut() {
    static const std::string rut = rutOf(kCompanies / 2);
    return rut;
}

// Adds rows to the table `label` in one transaction, `fill(row, n)` writing row n.
template <class Record, class Fill>
bool addRows(const char* label, int count, Fill fill) {
    ThreadTables& tables = ThreadTables::current();
    zev::FileManager& file = tables.file(label);
    // The file must both open and be ready for writing; otherwise no row is added and the result
    // is false.
    if (file.Open() != Level::Done || file.EnsureOpen(zev::UseKind::Write) != Level::Done) {
        return false;
    }
    zev::TableDriver* driver = &file.Driver();
    // The transaction covers this one driver. A start that does not return 0 leaves added false,
    // so no row is added and the rollback branch runs.
    bool added = driver->startTransaction({&driver, 1}, 5) == 0;
    Record& row = tables.record<Record>(label);
    for (int n = 0; added && n < count; ++n) {
        // Each row starts from a cleared buffer, so a field that fill leaves unset does not keep
        // the previous row's value.
        zev::clearRecord(file.Buffer());
        fill(row, n);
        added = driver->add() == 0;
    }
    // The commit happens only when every add succeeded. After the first failed add the loop stops
    // and the whole batch is rolled back, so a table is never kept half written.
    if (added) {
        added = driver->commit() == 0;
    } else {
        driver->rollback();
    }
    // The table is closed after writing, so the benchmarks start with every table closed.
    file.Close();
    return added;
}

// Every company's rows; the checked company's BROU account in Pesos is its last account.
bool writeTables() {
    // Row n belongs to company n / perCompany, so each company's rows are consecutive. With 20
    // accounts, rows 3000 to 3019 belong to company 150.
    const auto company = [](int n, int perCompany) { return rutOf(n / perCompany); };
    return addRows<zev::CuentasBancariasRecord>("CuentasBancarias", kCompanies * kAccounts,
                                                [&](auto& account, int n) {
                                                    // last is true when n % 20 == 19, so each company's
                                                    // 20th account is BROU in Pesos and the other 19 are
                                                    // Santander in Dolares.
                                                    const bool last =
                                                        n % kAccounts == kAccounts - 1;
                                                    account.RUT = company(n, kAccounts);
                                                    account.BANCO = last ? "BROU" : "Santander";
                                                    account.MONEDA = last ? "Pesos" : "Dolares";
                                                    account.TIPO = "Cuenta Corriente";
                                                    // Numbering accounts by n makes every account number
                                                    // unique across the whole table.
                                                    account.NROCUENTA = std::to_string(n);
                                                }) &&
           addRows<zev::InformacionFinancieraRecord>(
               "InformacionFinanciera", kCompanies * kStatements,
               [&](auto& statement, int n) {
                   statement.RUT = company(n, kStatements);
                   // The expression groups as (n % 10) × 365, so each company's ten statements
                   // have dates 80000, 80365, and so on up to 83285.
                   statement.FECHABALANCE = 80'000 + n % kStatements * 365;
                   statement.ACTIVO = 1'000'000.0 + n;
               }) &&
           addRows<zev::AntecedentesTecnicosRecord>(
               "AntecedentesTecnicos", kCompanies * kTrackRecords,
               [&](auto& work, int n) {
                   // At 50 per company this is 301 × 50 = 15050 rows, the largest of the four
                   // tables.
                   work.RUT = company(n, kTrackRecords);
                   work.NUMEROOBRA = std::to_string(n);
                   work.DENOMINACION = "Obra " + std::to_string(n);
               }) &&
           addRows<zev::EmpresasBIMRecord>("EmpresasBIM", kCompanies, [&](auto& bim, int n) {
               bim.RUT = rutOf(n);
               bim.TRABAJABIM = 1;
               bim.CANTPROFESIONALES = 3;
               bim.CANTCERTIFICACIONES = 2;
               bim.SOFTWARES = "Revit";
           });
}

// The checked company, complete: the checks find nothing missing.
void fillCompany(zev::EmpresasRecord& c) {
    // This uses the same RUT that the plain reads bind, so both benchmarks look at company 150's
    // rows.
    c.RUT = checkedRut();
    c.PROVEEDOROBRA = 1;
    c.OTROS = 1;
    for (auto* text : {&c.BPS, &c.BSE, &c.MTOP, &c.NROCJPPU, &c.RUTREPRESENTANTE, &c.TELEFONO,
                       &c.TELEFONORL, &c.CEDULAIDENTIDADRL}) {
        *text = "1234567";
    }
    for (auto* text : {&c.RAZONSOCIAL, &c.NOMBRECOMERCIAL, &c.EMAIL}) {
        *text = "Obras del Sur";
    }
    for (auto* text : {&c.LOCALIDAD, &c.DEPARTAMENTO, &c.PAIS}) {
        *text = "Montevideo";
    }
    c.PAISRL = "URUGUAY";
    c.PAISRT = "URUGUAY";
    c.GIRO = "CONSTRUCCIÓN DE EDIFICIOS (OBRA NUEVA)";
    c.DOMICILIO = "Rincón 487";
    c.REPRESENTANTELEGAL = "Ana Pérez";
    c.CIPASRL = "Cedula";
    c.REGISTRAINCUMPLIMIENTOS = "NO";
    for (auto* date : {&c.VIGENCIACERTBPS, &c.VIGENCIACERTDGI, &c.VIGENCIACERTBSE,
                       &c.VIGENCIACERTNOTARIAL, &c.FECHAEMISIONRNAP, &c.VIGENCIAMTOP}) {
        *date = 84'000;
    }
    for (auto* path : {&c.ANEXOCERTIFICADOBPS, &c.ANEXOCERTIFICADODGI, &c.ANEXOCERTIFICADOBSE,
                       &c.ANEXOCERTIFICADONOTARIAL, &c.ANEXORNAP, &c.ANEXOMTOP}) {
        *path = "C:\\ZEV\\Adjuntos\\21-bps.pdf";
    }
}

// The folder with its tables, written once for the whole run, and the main thread's tables over
// it; made and ended by main, around the benchmarks.
struct Fixture {
    // folder is declared before errors, so it is built first and its path is already set when
    // errors receives it.
    Fixture() : errors(folder.path()) {
        if (folder.made()) {
            // setUp must come before writeTables, because addRows works through
            // ThreadTables::current().
            ThreadTables::setUp(errors, folder.path());
            ready = writeTables();
        }
    }
    // The destructor body runs before the members are destroyed, so the tables are torn down
    // before errors and then the folder go.
    ~Fixture() { ThreadTables::tearDown(); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    TempFolder folder;
    zev::ErrorManager errors;
    bool ready = false;
};

// main sets this only while its Fixture lives, and fixture() dereferences it unchecked, so the
// benchmarks may run only inside that span.
Fixture* made = nullptr;

Fixture& fixture() {
    return *made;
}

// These are the tables the checks read. AntecedentesTecnicos is left out, so in the closed run it
// stays closed.
constexpr const char* kChecked[] = {"CuentasBancarias", "InformacionFinanciera", "EmpresasBIM"};

void BM_ValidateCompany(benchmark::State& state) {
    const bool keptOpen = state.range(0) != 0;
    if (!fixture().ready) {
        state.SkipWithError("the tables could not be written");
        return;
    }
    ThreadTables& tables = ThreadTables::current();
    // With an argument of 1, the three tables are opened before timing and closed after it. With 0
    // they stay closed, as writeTables left them.
    if (keptOpen) {
        for (const char* label : kChecked) {
            tables.file(label).Open();
        }
    }
    zev::RecordBuffer<zev::EmpresasRecord> company;
    fillCompany(*company);
    // One untimed call confirms the company passes. There is no return here, so if it fails the
    // loop is skipped but the tables opened above are still closed below.
    if (!zev::validateCompany(*company).empty()) {
        state.SkipWithError("the company is not complete");
    }
    for (auto _ : state) {
        // DoNotOptimize keeps the returned list alive, so the call cannot be dropped.
        benchmark::DoNotOptimize(zev::validateCompany(*company));
    }
    if (keptOpen) {
        for (const char* label : kChecked) {
            tables.file(label).Close();
        }
    }
}

// A statement over the table file `name` of the folder, on its own connection.
struct PlainRead {
    // The connection is read-only and separate from the tables the checks use. The collation is
    // registered before preparing, because SQLite cannot prepare a statement over a column or
    // index whose collation the connection lacks.
    PlainRead(const std::filesystem::path& file, const char* sql) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        db.reset(raw);
        zev::sqlite::registerCaseFoldingCollation(db.get());
        sqlite3_stmt* prepared = nullptr;
        ok = sqlite3_prepare_v2(db.get(), sql, -1, &prepared, nullptr) == SQLITE_OK;
        statement.reset(prepared);
    }

    // Members are destroyed in reverse order, so the statement is finalized before its database is
    // closed.
    zev::sqlite::DatabaseHandle db;
    zev::sqlite::StatementHandle statement;
    bool ok = false;
};

// A NULL column yields nullptr, which is treated as no match instead of being passed to strcmp.
bool textIs(sqlite3_stmt* statement, int column, const char* expected) {
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return value != nullptr && std::strcmp(value, expected) == 0;
}

void BM_PlainSqliteReads(benchmark::State& state) {
    if (!fixture().ready) {
        state.SkipWithError("the tables could not be written");
        return;
    }
    const auto& folder = fixture().folder.path();
    // ORDER BY RUT, rowid walks the company's accounts in the order they were added, so the BROU
    // account comes 20th.
    PlainRead accounts(folder / "cuentas.tps",
                       "SELECT BANCO, MONEDA FROM registros WHERE RUT = ?1 ORDER BY RUT, rowid");
    PlainRead statements(folder / "infofina.tps",
                         "SELECT 1 FROM registros WHERE RUT = ?1 ORDER BY RUT, rowid LIMIT 1");
    PlainRead bim(folder / "empresasbim.tps",
                  "SELECT TRABAJABIM, SERVICIOBIM, CONSULTORBIM, CANTPROFESIONALES, "
                  "CANTCERTIFICACIONES, SOFTWARES FROM registros WHERE RUT = ?1");
    if (!accounts.ok || !statements.ok || !bim.ok) {
        state.SkipWithError("the plain statements could not be prepared");
        return;
    }
    // SQLITE_STATIC keeps the pointer without copying it, which is allowed because this string
    // lives until the program ends.
    const std::string& rut = checkedRut();
    bool complete = false;
    for (auto _ : state) {
        bool brou = false;
        sqlite3_bind_text(accounts.statement.get(), 1, rut.c_str(), -1, SQLITE_STATIC);
        // The loop stops at the first BROU account in Pesos. For company 150 that means stepping
        // through all 20 rows.
        while (!brou && sqlite3_step(accounts.statement.get()) == SQLITE_ROW) {
            brou = textIs(accounts.statement.get(), 0, "BROU") &&
                   textIs(accounts.statement.get(), 1, "Pesos");
        }
        // Each statement is reset after use, so the next iteration can bind and step it from the
        // start.
        sqlite3_reset(accounts.statement.get());
        sqlite3_bind_text(statements.statement.get(), 1, rut.c_str(), -1, SQLITE_STATIC);
        const bool statement = sqlite3_step(statements.statement.get()) == SQLITE_ROW;
        sqlite3_reset(statements.statement.get());
        sqlite3_bind_text(bim.statement.get(), 1, rut.c_str(), -1, SQLITE_STATIC);
        sqlite3_stmt* row = bim.statement.get();
        // The row passes when any of the first three flags is set, both counts are nonzero and
        // SOFTWARES is not empty. The written row gives 1, 3, 2 and "Revit".
        const bool bimComplete =
            sqlite3_step(row) == SQLITE_ROW &&
            (sqlite3_column_int(row, 0) != 0 || sqlite3_column_int(row, 1) != 0 ||
             sqlite3_column_int(row, 2) != 0) &&
            sqlite3_column_int(row, 3) != 0 && sqlite3_column_int(row, 4) != 0 &&
            sqlite3_column_bytes(row, 5) > 0;
        sqlite3_reset(row);
        // The result of the last iteration is kept, so it can be checked after the loop.
        complete = brou && statement && bimComplete;
        benchmark::DoNotOptimize(complete);
    }
    // Marking the run as an error keeps its timing from being reported when the reads disagree
    // with the written data.
    if (!complete) {
        state.SkipWithError("the plain reads did not find the company complete");
    }
}

// The kept-open case runs first, as argument 1, and the closed case second, as argument 0.
BENCHMARK(BM_ValidateCompany)->ArgName("kept_open")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSqliteReads)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    {
        // The Fixture lives in its own block so it tears down and removes the folder before
        // Shutdown. made is cleared before the Fixture goes, so it never points at a destroyed
        // object.
        Fixture fixture;
        made = &fixture;
        benchmark::RunSpecifiedBenchmarks();
        made = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
