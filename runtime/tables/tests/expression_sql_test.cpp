// Filters compiled to SQL select, from a real SQLite table, exactly the rows evaluate() selects
// from the same records.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "runtime/core/expression.h"
#include "runtime/core/tests/expression_cases.h"
#include "runtime/tables/expression_sql_functions.h"
#include "runtime/tables/sqlite_handles.h"

namespace zev::testing {
namespace {

// The declared collation of RAZONSOCIAL folds case: the compiled filter must not depend on it.
constexpr const char* kCreateTable =
    "CREATE TABLE t (RUT TEXT, RAZONSOCIAL TEXT COLLATE NOCASE, PROVEEDOROBRA INTEGER,"
    " FECHA INTEGER, CAPITAL REAL, CODIGO TEXT, NUMERO INTEGER)";

// Maps only names prefixed "EMP:" to a quoted column, so "EMP:RUT" gives "RUT" in double quotes;
// any other name gives nullopt to toSql.
std::optional<std::string> columnOfCompany(std::string_view name) {
    if (name.substr(0, 4) != "EMP:") {
        return std::nullopt;
    }
    return "\"" + std::string(name.substr(4)) + "\"";
}

class ExpressionSqlTest : public ::testing::Test {
protected:
    // The functions are registered before any statement that calls them is prepared. Rows are
    // inserted in kFilterRows order, so rowid n holds kFilterRows[n-1], which selectBySql relies
    // on.
    void SetUp() override {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
        db_.reset(raw);
        ASSERT_EQ(sqlite::registerExpressionFunctions(db_.get()), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db_.get(), kCreateTable, nullptr, nullptr, nullptr), SQLITE_OK);
        for (const FilterRow& row : kFilterRows) {
            insert(row);
        }
    }

    // Stored as the local tables store records: text without trailing blanks, numbers as
    // integers or reals.
    void insert(const FilterRow& row) {
        // Each row goes through the bound company record, so the values bound are what the record
        // reads back, field by field in layout order, matching the seven columns of t.
        loadRow(bound_.company, row);
        const RecordRef record = bound_.company.ref();
        std::vector<Value> values;
        for (std::size_t field = 0; field < record.layout().fields().size(); ++field) {
            values.push_back(record.read(field));
        }
        const auto statement = prepare("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?)");
        ASSERT_EQ(sqlite::bindExpressionParameters(statement.get(), values), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement.get()), SQLITE_DONE);
    }

    // A failed prepare is reported with the SQL and SQLite's message, and the handle then wraps no
    // statement; selectBySql and selectOne check for that before stepping.
    sqlite::StatementHandle prepare(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        const int result = sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &statement, nullptr);
        EXPECT_EQ(result, SQLITE_OK) << sql << ": " << sqlite3_errmsg(db_.get());
        return sqlite::StatementHandle(statement);
    }

    // The RUTs of the rows the compiled filter selects, in row order.
    std::vector<std::string> selectBySql(const Expression& expression) {
        // Every case must compile to SQL, so a missing translation is a failure. ORDER BY rowid
        // keeps the result in kFilterRows order, comparable with selectByEvaluating.
        const auto sql = expression.toSql(columnOfCompany);
        if (!sql) {
            ADD_FAILURE() << "no SQL";
            return {};
        }
        const auto statement =
            prepare("SELECT rowid FROM t WHERE " + sql->where + " ORDER BY rowid");
        if (!statement) {
            return {};
        }
        EXPECT_EQ(sqlite::bindExpressionParameters(statement.get(), sql->parameters), SQLITE_OK);
        std::vector<std::string> ruts;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
            const auto rowid = sqlite3_column_int64(statement.get(), 0);
            // The rowid minus one indexes kFilterRows, which holds only because SetUp inserts each
            // row once, in order, starting at rowid 1.
            ruts.push_back(kFilterRows.at(static_cast<std::size_t>(rowid - 1)).rut);
        }
        // The loop ends on the first step that is not a row; anything but SQLITE_DONE there is a
        // step error.
        EXPECT_EQ(step, SQLITE_DONE) << sql->where << ": " << sqlite3_errmsg(db_.get());
        return ruts;
    }

    // Reloads each row into the bound record before test(), so evaluation sees the same records in
    // the same order as the SQL query.
    std::vector<std::string> selectByEvaluating(const Expression& expression) {
        std::vector<std::string> ruts;
        for (const FilterRow& row : kFilterRows) {
            loadRow(bound_.company, row);
            if (expression.test()) {
                ruts.push_back(row.rut);
            }
        }
        return ruts;
    }

    // The first column of a one-row SELECT, as text in the form Value::asText() writes.
    std::string selectOne(const std::string& expression) {
        const auto statement = prepare("SELECT " + expression);
        if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
            ADD_FAILURE() << expression << ": " << sqlite3_errmsg(db_.get());
            return {};
        }
        // A non-text result, integer or real, is read as a double and written by numberText, so a
        // comparison giving 1 comes back as "1".
        if (sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT) {
            return numberText(sqlite3_column_double(statement.get(), 0));
        }
        return reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    }

    std::int64_t rowCount() {
        const auto statement = prepare("SELECT count(*) FROM t");
        EXPECT_EQ(sqlite3_step(statement.get()), SQLITE_ROW);
        return sqlite3_column_int64(statement.get(), 0);
    }

    BoundFilterRecords bound_;
    sqlite::DatabaseHandle db_;
};

// Checks both that SQL and evaluation agree and that evaluation gives the expected RUTs, so the
// two agreeing on a wrong answer still fails. The final count shows that no case changed the
// table.
TEST_F(ExpressionSqlTest, SqlSelectsTheRowsEvaluateSelects) {
    for (const FilterCase& c : kFilterCases) {
        std::string error;
        const auto expression = Expression::parse(c.expression, &error);
        ASSERT_TRUE(expression) << c.expression << ": " << error;
        const std::vector<std::string> evaluated = selectByEvaluating(*expression);
        EXPECT_EQ(selectBySql(*expression), evaluated) << c.expression;
        EXPECT_EQ(evaluated, c.ruts) << c.expression;
    }
    EXPECT_EQ(rowCount(), static_cast<std::int64_t>(kFilterRows.size()));
}

// The SQL functions on their own give what evaluating the same call gives, also for arguments
// the filters do not reach: fractions, far-off positions, lengths past the longest text.
TEST_F(ExpressionSqlTest, FunctionsGiveWhatEvaluatingGives) {
    struct Case {
        const char* sql;
        const char* expression;
    };
    const Case cases[] = {
        {"ZEV_UPPER('peña')", "UPPER('peña')"},
        {"ZEV_UPPER(-0.5)", "UPPER(-0.5)"},
        {"ZEV_SUB('abcdef', 2.9, 3.9)", "SUB('abcdef', 2.9, 3.9)"},
        {"ZEV_SUB(1500.25, 2, 4)", "SUB(1500.25, 2, 4)"},
        {"ZEV_LEFT('  ab', 1000000000000000000000)", "LEFT('  ab', 1000000000000000000000)"},
        {"ZEV_LEFT(' ñ', 3)", "LEFT(' ñ', 3)"},
        {"ZEV_INSTRING('a', 'aaa', 9000000000000000000, -9000000000000000000)",
         "INSTRING('a', 'aaa', 9000000000000000000, -9000000000000000000)"},
        {"ZEV_INSTRING('ú', 'ñandú', -1, 10)", "INSTRING('ú', 'ñandú', -1, 10)"},
        {"ZEV_FORMAT(12345678, '@P##.###.###P')", "FORMAT(12345678, @P##.###.###P)"},
        {"ZEV_FORMAT('1234.5', '@n10.2')", "FORMAT('1234.5', @n10.2)"},
    };
    for (const Case& c : cases) {
        // The expression side writes FORMAT pictures without quotes, while the SQL side passes
        // them as string literals.
        const auto expression = Expression::parse(c.expression);
        ASSERT_TRUE(expression) << c.expression;
        EXPECT_EQ(selectOne(c.sql), expression->evaluate().asText()) << c.sql;
    }
}

// Values a record never holds still give an answer: NULL reads as empty text, a blob as text.
TEST_F(ExpressionSqlTest, FunctionsReadNullAndBlobsAsText) {
    // A NULL argument reads as empty text, so cutting from it gives "" and comparing it with ''
    // gives 0.
    EXPECT_EQ(selectOne("ZEV_SUB(NULL, 1, 1)"), "");
    EXPECT_EQ(selectOne("ZEV_SUB(x'616263', 2, 5)"), "bc");
    EXPECT_EQ(selectOne("ZEV_COMPARE(NULL, '')"), "0");
    EXPECT_EQ(selectOne("ZEV_COMPARE(' 12 ', 12)"), "0");
    EXPECT_EQ(selectOne("ZEV_COMPARE('abc', 5)"), "1");
}

TEST_F(ExpressionSqlTest, AFormatWithABadPictureIsAnError) {
    // Preparing succeeds because the picture is only a value; the error comes at the step, with
    // the function's own message text.
    const auto statement = prepare("SELECT ZEV_FORMAT(1, '@x9')");
    EXPECT_EQ(sqlite3_step(statement.get()), SQLITE_ERROR);
    EXPECT_NE(std::string(sqlite3_errmsg(db_.get())).find("formato no válido"), std::string::npos);
}

// Each column is a 0 or 1 comparison under ZEV_TEXT: trailing blanks ignored, case kept, '€'
// before 'Á', and the padding order shown by the last one.
TEST_F(ExpressionSqlTest, TheCollationIgnoresTrailingBlanksAndKeepsCase) {
    const auto statement = prepare(
        "SELECT 'ab  ' = 'ab' COLLATE ZEV_TEXT, 'ab' = 'AB' COLLATE ZEV_TEXT,"
        " '€' < 'Á' COLLATE ZEV_TEXT, 'a' < 'a' || char(1) COLLATE ZEV_TEXT");
    ASSERT_EQ(sqlite3_step(statement.get()), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement.get(), 0), 1);
    EXPECT_EQ(sqlite3_column_int(statement.get(), 1), 0);
    EXPECT_EQ(sqlite3_column_int(statement.get(), 2), 1);
    EXPECT_EQ(sqlite3_column_int(statement.get(), 3), 0);  // the blank padding sorts after 0x01
}

}  // namespace
}  // namespace zev::testing
