#pragma once
// Filter expressions and the rows each one selects, shared by the test of Expression::evaluate()
// and the test of its SQL form against a real SQLite table: both must select exactly these rows.
//
// Rows are told apart by their RUT. A row is loaded into an EMP record bound on the thread; the
// L record stands for a procedure's locals, bound but not a column of the table.

#include <string>
#include <vector>

#include "runtime/core/bindings.h"
#include "runtime/core/date_time.h"
#include "runtime/core/record.h"

namespace zev::testing {

#define ZEV_FILTER_COMPANY_FIELDS(F) \
    F(RUT, Text, 12)                 \
    F(RAZONSOCIAL, Text, 30)         \
    F(PROVEEDOROBRA, Byte, 1)        \
    F(FECHA, Date, 4)                \
    F(CAPITAL, Real, 8)              \
    F(CODIGO, Text, 8)               \
    F(NUMERO, Long, 4)
ZEV_DECLARE_RECORD(FilterCompany, "EMP", ZEV_FILTER_COMPANY_FIELDS, ZEV_NO_MEMOS)

#define ZEV_FILTER_LOCAL_FIELDS(F) \
    F(BUSCAR, Text, 20)            \
    F(MINIMO, Long, 4)
ZEV_DECLARE_RECORD(FilterLocals, "L", ZEV_FILTER_LOCAL_FIELDS, ZEV_NO_MEMOS)

struct CivilDay {
    int year = 0;  // 0: no date
    int month = 0;
    int day = 0;
};

struct FilterRow {
    const char* rut;
    const char* name;
    int supplier;
    CivilDay date;
    double capital;
    const char* code;
    int number;
};

// Leading blanks, accents, quotes, SQL and LIKE characters, a backslash, numbers written as
// text, and characters whose UTF-8 order differs from their Windows-1252 order (€ < Á < ñ).
inline const std::vector<FilterRow> kFilterRows = {
    {"211001", "Peña y Cía", 1, {2024, 3, 15}, 1500.5, "0211", 211},
    {"211002", "acme", 0, {1999, 12, 31}, -20, "ABC", 0},
    {"300", "O'Neil", 1, {}, 0, " 12", 12},
    {"  45", "100%", 0, {2024, 3, 15}, 0.1, "", -5},
    {"400", "'; DROP TABLE t; --", 1, {2000, 1, 1}, 99999.99, R"(a\b)", 1000},
    {"500", "ÁRBOL ñandú", 0, {2010, 6, 1}, 12.5, "12.50", 3},
    {"600", "€uro", 1, {2024, 3, 16}, 1e6, "A", 100},
};

inline constexpr const char* kLocalSearch = "Peña y Cía";  // L:BUSCAR
inline constexpr int kLocalMinimum = 100;                  // L:MINIMO

struct FilterCase {
    const char* expression;
    std::vector<std::string> ruts;  // the rows it selects, in row order
};

inline const std::vector<std::string> kAllRows = {"211001", "211002", "300", "  45",
                                                  "400",    "500",    "600"};

inline const std::vector<FilterCase> kFilterCases = {
    // Every comparison, on numbers.
    {"EMP:PROVEEDOROBRA = 1", {"211001", "300", "400", "600"}},
    {"EMP:NUMERO = 12", {"300"}},
    {"EMP:NUMERO = -5", {"  45"}},
    {"EMP:NUMERO <> 12", {"211001", "211002", "  45", "400", "500", "600"}},
    {"EMP:NUMERO ~= 12", {"211001", "211002", "  45", "400", "500", "600"}},
    {"EMP:NUMERO < 12", {"211002", "  45", "500"}},
    {"EMP:NUMERO <= 12", {"211002", "300", "  45", "500"}},
    {"EMP:NUMERO > 12", {"211001", "400", "600"}},
    {"EMP:NUMERO >= 12", {"211001", "300", "400", "600"}},
    {"EMP:NUMERO ~< 12", {"211001", "300", "400", "600"}},
    {"EMP:NUMERO ~> 12", {"211002", "300", "  45", "500"}},
    {"EMP:CAPITAL = -20", {"211002"}},
    {"EMP:CAPITAL = 0.1", {"  45"}},
    {"EMP:CAPITAL > 12.49 AND EMP:CAPITAL < 12.51", {"500"}},
    // Texts: trailing blanks ignored, leading blanks and case kept, Windows-1252 order.
    {"EMP:RUT = '300'", {"300"}},
    {"EMP:RUT = '300   '", {"300"}},
    {"EMP:RUT = '45'", {}},
    {"EMP:RUT = '  45'", {"  45"}},
    {"EMP:RUT < '300'", {"211001", "211002", "  45"}},
    {"EMP:RUT >= '400'", {"400", "500", "600"}},
    {"EMP:RAZONSOCIAL = 'ACME'", {}},
    {"EMP:RAZONSOCIAL = 'acme'", {"211002"}},
    {"EMP:RAZONSOCIAL > 'Z'", {"211002", "500", "600"}},
    {"EMP:RAZONSOCIAL > 'Ñ'", {}},
    {"EMP:RAZONSOCIAL < 'ñ'", kAllRows},
    {"'a ' = 'a'", kAllRows},
    // Quotes doubled, either quote, and literals that would mean something to SQL.
    {"EMP:RAZONSOCIAL = 'O''Neil'", {"300"}},
    {"EMP:RAZONSOCIAL = \"O'Neil\"", {"300"}},
    {"EMP:RAZONSOCIAL = '''; DROP TABLE t; --'", {"400"}},
    {"EMP:RAZONSOCIAL = \"'; DROP TABLE t; --\"", {"400"}},
    {"EMP:RAZONSOCIAL = '100%'", {"  45"}},
    {"EMP:RAZONSOCIAL = '%'", {}},
    {"EMP:RAZONSOCIAL = '1__%'", {}},
    {R"(EMP:CODIGO = 'a\b')", {"400"}},
    {R"(EMP:CODIGO = 'a\\b')", {}},
    // UPPER keeps accents.
    {"UPPER('peña') = 'PEÑA'", kAllRows},
    {"UPPER(EMP:RAZONSOCIAL) = 'ACME'", {"211002"}},
    {"UPPER(EMP:RAZONSOCIAL) = 'PEÑA Y CÍA'", {"211001"}},
    {"upper(EMP:RAZONSOCIAL) = 'ÁRBOL ÑANDÚ'", {"500"}},
    // SUB counts characters from 1; positions outside the text are left out.
    {"SUB(EMP:RUT,1,3) = '211'", {"211001", "211002"}},
    {"SUB(EMP:RAZONSOCIAL, 2, 3) = 'eña'", {"211001"}},
    {"SUB(EMP:RAZONSOCIAL, 7, 100) = 'ñandú'", {"500"}},
    {"SUB(EMP:RUT, 7, 2) = ''", kAllRows},
    {"SUB(EMP:RUT, 0, 2) = '2'", {"211001", "211002"}},
    {"SUB(EMP:NUMERO, 1, 2) = '10'", {"400", "600"}},
    {"SUB(EMP:CAPITAL, 1, 3) = '0'", {"300"}},
    // LEFT drops leading blanks, then cuts or pads.
    {"LEFT(EMP:RUT) = '45'", {"  45"}},
    {"LEFT(EMP:RUT, 1) = '4'", {"  45", "400"}},
    {"INSTRING(' ', LEFT(EMP:CODIGO, 6), 1, 1) = 4", {"211002", "400"}},
    // INSTRING steps forwards or backwards from its start.
    {"INSTRING('a', EMP:RAZONSOCIAL, 1, 1) = 4", {"211001"}},
    {"INSTRING('1', EMP:RUT, 2, 1) = 3", {"211001", "211002"}},
    {"INSTRING('1', EMP:RUT, -1, 6) = 6", {"211001"}},
    {"INSTRING('0', EMP:RUT, -2, 100) = 2", {"300", "400", "500", "600"}},
    {"INSTRING('1', EMP:RUT, 1, -1000000000000) = 2", {"211001", "211002"}},
    {"INSTRING('', EMP:RUT, 1, 1) = 0", kAllRows},
    // FORMAT through a date and number pictures.
    {"FORMAT(EMP:FECHA,@d6) = '15/03/2024'", {"211001", "  45"}},
    {"FORMAT(EMP:CAPITAL, @n10.2) = '  1,500.50'", {"211001"}},
    {"FORMAT(EMP:NUMERO,@n_14) = '          1000'", {"400"}},
    {"Format(EMP:CODIGO, @N6) = '   211'", {"211001"}},
    // A number against a text: numerically when the text reads as a number.
    {"EMP:CODIGO = 211", {"211001"}},
    {"EMP:CODIGO = 12", {"300"}},
    {"EMP:CODIGO = 12.5", {"500"}},
    {"EMP:CODIGO > 100", {"211001", "211002", "400", "600"}},
    {"EMP:NUMERO = '12'", {"300"}},
    {"EMP:NUMERO >= ' 100 '", {"211001", "400", "600"}},
    {"EMP:NUMERO < 'A'", kAllRows},
    {"EMP:CODIGO = EMP:NUMERO", {"211001", "300"}},
    {"'12' = 12", kAllRows},
    {"(EMP:NUMERO > 100) = '1'", {"211001", "400"}},
    // Bound names that are not columns.
    {"EMP:NUMERO > L:MINIMO", {"211001", "400"}},
    {"EMP:RAZONSOCIAL = L:BUSCAR", {"211001"}},
    {"EMP:CODIGO < L:MINIMO", {"300", "  45", "500"}},
    // Precedence: a comparison, then NOT, then AND, then OR.
    {"EMP:PROVEEDOROBRA = 1 OR EMP:NUMERO = 0 AND EMP:CODIGO = 'x'",
     {"211001", "300", "400", "600"}},
    {"(EMP:PROVEEDOROBRA = 1 OR EMP:NUMERO = 0) AND EMP:CODIGO = 'ABC'", {"211002"}},
    {"NOT EMP:PROVEEDOROBRA = 1 AND EMP:NUMERO > 0", {"500"}},
    {"NOT (EMP:PROVEEDOROBRA = 1 AND EMP:NUMERO > 0)", {"211002", "  45", "500"}},
    {"~(EMP:NUMERO = 0 OR EMP:NUMERO = 12)", {"211001", "  45", "400", "500", "600"}},
    {"NOT NOT EMP:NUMERO = 0", {"211002"}},
    {"not emp:numero = 0 or emp:rut = '300'", {"211001", "300", "  45", "400", "500", "600"}},
    {"~EMP:NUMERO = 0 aNd Emp:Rut < '3'", {"211001", "  45"}},
    {"EMP:PROVEEDOROBRA = 1 AND (UPPER(EMP:RAZONSOCIAL) >= 'A') AND (SUB(EMP:RUT,1,3) = '211')",
     {"211001"}},
    // Values standing alone: a number is true unless 0, a text unless blank.
    {"EMP:CODIGO", {"211001", "211002", "300", "400", "500", "600"}},
    {"EMP:NUMERO", {"211001", "300", "  45", "400", "500", "600"}},
    {"NOT EMP:CAPITAL", {"300"}},
    {"EMP:PROVEEDOROBRA AND LEFT(EMP:RUT, 2)", {"211001", "300", "400", "600"}},
    {"SUB(EMP:RUT, 5, 1)", {"211001", "211002"}},
    {"INSTRING('0', EMP:RUT, 1, 1)", {"211001", "211002", "300", "400", "500", "600"}},
    {"1 = 2", {}},
};

// Loads a row into the bound EMP record.
inline void loadRow(RecordBuffer<FilterCompany>& company, const FilterRow& row) {
    company->RUT = row.rut;
    company->RAZONSOCIAL = row.name;
    company->PROVEEDOROBRA = static_cast<std::uint8_t>(row.supplier);
    company->FECHA = row.date.year == 0
                         ? kNoDate
                         : dayNumberOf(row.date.year, row.date.month, row.date.day).value();
    company->CAPITAL = row.capital;
    company->CODIGO = row.code;
    company->NUMERO = row.number;
}

// Binds an EMP record and the L locals on the calling thread for as long as it lives.
class BoundFilterRecords {
public:
    BoundFilterRecords() {
        locals->BUSCAR = kLocalSearch;
        locals->MINIMO = kLocalMinimum;
        Bindings::ofThisThread().bindRecord(company.ref());
        Bindings::ofThisThread().bindRecord(locals.ref());
    }

    BindingScope scope;
    RecordBuffer<FilterCompany> company;
    RecordBuffer<FilterLocals> locals;
};

}  // namespace zev::testing
