// Reads the input as a filter expression over a bound record. Text that does not parse must say
// why; text that parses must evaluate, and compile to SQL in which every value of the
// expression is a parameter: one '?' per parameter and no quoted text of its own.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/bindings.h"
#include "runtime/core/expression.h"
#include "runtime/core/expression_functions.h"
#include "runtime/core/record.h"

namespace {

#define ZEV_FUZZ_COMPANY_FIELDS(F) \
    F(RUT, Text, 12)               \
    F(NOMBRE, Text, 20)            \
    F(NUMERO, Long, 4)             \
    F(FECHA, Date, 4)              \
    F(MONTO, Real, 8)
ZEV_DECLARE_RECORD(FuzzCompany, "EMP", ZEV_FUZZ_COMPANY_FIELDS, ZEV_NO_MEMOS)

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "expression-fuzz: %s\n", what);
        std::abort();
    }
}

// A record bound for the whole run, with values that exercise accents, blanks and numbers.
void bindCompanyOnce() {
    static zev::RecordBuffer<FuzzCompany> company = [] {
        zev::RecordBuffer<FuzzCompany> filled;
        filled->RUT = " 211-1";
        filled->NOMBRE = "Peña 'y' \"Cía\"";
        filled->NUMERO = -12;
        filled->FECHA = 80000;
        filled->MONTO = 1500.25;
        return filled;
    }();
    static const bool bound = [] {
        zev::Bindings::ofThisThread().bindRecord(company.ref());
        return true;
    }();
    (void)bound;
}

// Column names without quotes, so that any quote in the SQL would have come from a value.
std::optional<std::string> bareColumn(std::string_view name) {
    return name == "EMP:RUT" || name == "EMP:NUMERO" ? std::optional<std::string>("c_x")
                                                     : std::nullopt;
}

void checkSql(const zev::Expression& expression) {
    const auto sql = expression.toSql(bareColumn);
    require(sql.has_value(), "a parsed expression does not compile");
    std::string where = sql->where;
    require(static_cast<std::size_t>(std::count(where.begin(), where.end(), '?')) ==
                sql->parameters.size(),
            "placeholders and parameters differ");
    // The compiler's own empty text, for the truth of a text, is the only quoted text allowed.
    for (std::size_t at = where.find("''"); at != std::string::npos; at = where.find("''")) {
        where.erase(at, 2);
    }
    require(where.find_first_of("'\"") == std::string::npos, "a value was written into the SQL");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bindCompanyOnce();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto expression = zev::Expression::parse(text, &error);
    if (!expression) {
        require(!error.empty(), "refused without a reason");
        return 0;
    }
    const zev::Value value = expression->evaluate();
    require(expression->test() == zev::expression_functions::isTrue(value),
            "test() disagrees with evaluate()");
    checkSql(*expression);
    return 0;
}
