/*
 * Checks the filter expression language from four sides: which texts Expression::parse accepts,
 * the exact error text it gives for those it refuses, the value evaluate returns and the rows test
 * selects, and the WHERE text and parameters toSql produces. Names such as EMP:NUMERO are resolved
 * against the records a BoundFilterRecords binds on the calling thread, so each test creates one
 * first and fills its company record directly or through loadRow with the shared rows. The later
 * tests show that a parsed expression reads those records only when evaluated, and only through
 * the binding of the thread evaluating it at that moment.
 */
#include "runtime/core/expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/tests/expression_cases.h"

namespace zev::testing {
namespace {

// Column lookup handed to toSql: a name with the EMP: prefix becomes its remainder in double
// quotes, so EMP:RUT gives "RUT", and any other name, such as L:BUSCAR, has no column and yields
// nullopt. The prefix match is case-sensitive, and a name shorter than four characters fails it
// because substr stops at the end.
std::optional<std::string> columnOfCompany(std::string_view name) {
    if (name.substr(0, 4) != "EMP:") {
        return std::nullopt;
    }
    return "\"" + std::string(name.substr(4)) + "\"";
}

// Each text must parse, and on failure its error is printed beside it. The list covers both quote
// kinds, lower-case names and functions, ~ as a prefix and inside comparisons, optional arguments,
// the forms of @ picture after FORMAT, and tabs, CR and LF as blanks.
TEST(ExpressionParseTest, AcceptsTheLanguage) {
    // Unused by name: creating it binds the records that the names in these texts resolve to.
    BoundFilterRecords bound;
    const char* const texts[] = {
        "1",
        "-1.5 < EMP:CAPITAL",
        "'texto'",
        "\"texto\"",
        "EMP:RUT",
        "emp:rut = 'x'",
        "L:MINIMO<>EMP:NUMERO",
        "((EMP:NUMERO = 1))",
        "~EMP:NUMERO",
        "~ (EMP:NUMERO ~= 1) OR NOT EMP:NUMERO ~< 2 and EMP:NUMERO ~> 3",
        "NOT(EMP:NUMERO)",
        "upper(emp:rut) >= 'X'",
        "LEFT(EMP:RUT)",
        "LEFT(EMP:RUT, 2)",
        "INSTRING('a', EMP:RUT, 1, 1)",
        "FORMAT(EMP:FECHA,@d6)",
        "FORMAT(EMP:CAPITAL , @n(12.2) ) = '1'",
        "FORMAT(EMP:RUT, @P##-##P)",
        "FORMAT(EMP:NUMERO,@n_14)",
        "\tEMP:NUMERO\r\n= 1 ",
    };
    for (const char* text : texts) {
        std::string error;
        EXPECT_TRUE(Expression::parse(text, &error)) << text << ": " << error;
    }
}

TEST(ExpressionParseTest, RefusesWithAReason) {
    BoundFilterRecords bound;
    struct Case {
        std::string text;
        std::string reason;
    };
    // Positions count characters from 1, not bytes. In "EMP:RUT = 'ñ' ¿" the two-byte ñ counts
    // once, which puts ¿ at 15. A position one past the last character means the text ended too
    // soon: 16 for the 15-character "(EMP:NUMERO = 1" and 6 for "1 AND". A leading minus belongs
    // to a number, since -1.5 is accepted above, but a minus between operands is an invalid
    // character. Three hundred opening brackets, or three hundred ~, exceed the nesting allowed.
    const Case cases[] = {
        {"", "Falta un valor al final de la expresión en la posición 1"},
        {"EMP:XX = 1", "Nombre desconocido: EMP:XX"},
        {"EMP:RUT = emp:nada", "Nombre desconocido: emp:nada"},
        {"(EMP:NUMERO = 1", "Se esperaba ')' en la posición 16"},
        {"'abc", "Falta la comilla que cierra el texto en la posición 1"},
        {"EMP:RUT = \"O''Neil", "Falta la comilla que cierra el texto en la posición 11"},
        {"FOO(1)", "Función desconocida: FOO"},
        {"SUB('a', 1)", "SUB lleva 3 argumentos"},
        {"LEFT('a', 1, 2)", "LEFT lleva 1 o 2 argumentos"},
        {"UPPER('a', 'b')", "UPPER lleva 1 argumento"},
        {"FORMAT(1, 'd6')", "Se esperaba un formato como @d6 o @n_14 en la posición 11"},
        {"FORMAT(1)", "Se esperaba ',' en la posición 9"},
        {"FORMAT(1, @d6, 2)", "FORMAT lleva 2 argumentos"},
        {"1 = 2 = 3", "Sobra «=» en la posición 7"},
        {"EMP:NUMERO # 1", "Carácter no válido «#» en la posición 12"},
        {"EMP:RUT = 'ñ' ¿", "Carácter no válido «¿» en la posición 15"},
        {"1.2.3 = 1", "Número no válido «1.2.3» en la posición 1"},
        {"AND 1", "Se esperaba un valor en lugar de «AND» en la posición 1"},
        {"1 AND", "Falta un valor al final de la expresión en la posición 6"},
        {"EMP:NUMERO =", "Falta un valor al final de la expresión en la posición 13"},
        {"@d6", "Se esperaba un valor en lugar de «@d6» en la posición 1"},
        {"EMP:NUMERO - 1", "Carácter no válido «-» en la posición 12"},
        {std::string(300, '(') + "1" + std::string(300, ')'),
         "La expresión anida demasiados niveles"},
        {std::string(300, '~') + "1", "La expresión anida demasiados niveles"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Expression::parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
    }
    // For a bad picture only the start of the reason is fixed, so only that prefix is compared.
    std::string error;
    EXPECT_FALSE(Expression::parse("FORMAT(1, @x9)", &error));
    EXPECT_EQ(error.rfind("Formato no válido «@x9»: ", 0), 0u) << error;
}

TEST(ExpressionEvaluateTest, ValuesOfExpressions) {
    BoundFilterRecords bound;
    // Loads the first shared row into the bound company record, so EMP:RUT and EMP:NUMERO evaluate
    // to that row's values.
    loadRow(bound.company, kFilterRows[0]);
    struct Case {
        const char* text;
        bool isText;
        std::string value;  // asText()
    };
    // SUB counts characters from 1. SUB('ñandú', 4, 9) keeps what exists from the fourth on, 'dú',
    // and SUB('abc', -1, 3) spans positions -1 to 1, of which only 'a' exists. LEFT drops leading
    // blanks and, given a width, pads or cuts to it, so '  ab' at 4 is 'ab  '. INSTRING('b',
    // 'abcb', 1, 3) starts at 3 and finds b at 4. A step of 0 finds 'c' from 3 but not from 2.
    // Comparisons and logic give the number 1 or 0.
    const Case cases[] = {
        {"'O''Neil'", true, "O'Neil"},
        {"\"a\"\"b\"", true, "a\"b"},
        {"-12.5", false, "-12.5"},
        {"EMP:RUT", true, "211001"},
        {"EMP:NUMERO", false, "211"},
        {"1 = 1", false, "1"},
        {"'a' = 'b'", false, "0"},
        {"NOT 'a'", false, "0"},
        {"1 AND 2 AND 0", false, "0"},
        {"0 OR 0 OR 'x'", false, "1"},
        {"UPPER('peña')", true, "PEÑA"},
        {"UPPER('ÿ œ š')", true, "Ÿ Œ Š"},
        {"UPPER(EMP:RAZONSOCIAL)", true, "PEÑA Y CÍA"},
        {"SUB('abcdef', 2, 3)", true, "bcd"},
        {"SUB('ñandú', 4, 9)", true, "dú"},
        {"SUB('abc', 5, 2)", true, ""},
        {"SUB('abc', -1, 3)", true, "a"},
        {"SUB('abc', 2, -1)", true, ""},
        {"SUB(12345, 2, 2)", true, "23"},
        {"LEFT('  ab')", true, "ab"},
        {"LEFT('  ab', 4)", true, "ab  "},
        {"LEFT('  abcdef', 3)", true, "abc"},
        {"LEFT('ab', -2)", true, ""},
        {"INSTRING('b', 'abcb', 1, 3)", false, "4"},
        {"INSTRING('ú', 'ñandú', 1, 1)", false, "5"},
        {"INSTRING('', 'abc', 1, 1)", false, "0"},
        {"INSTRING('c', 'abc', 0, 3)", false, "3"},
        {"INSTRING('c', 'abc', 0, 2)", false, "0"},
        {"INSTRING('abcd', 'abc', 1, 1)", false, "0"},
        {"INSTRING('a', 'aaa', -1, 1000000000000000000000)", false, "3"},
        {"FORMAT(EMP:FECHA, @d6)", true, "15/03/2024"},
        {"FORMAT(1234.5, @n10.2)", true, "  1,234.50"},
        {"FORMAT(-3, @n(6))", true, "   (3)"},
        {"FORMAT(12345678, @P##.###.###P)", true, "12.345.678"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto expression = Expression::parse(c.text, &error);
        ASSERT_TRUE(expression) << c.text << ": " << error;
        // The kind is checked apart from the text, since -12.5 and '-12.5' read alike through
        // asText.
        const Value value = expression->evaluate();
        EXPECT_EQ(value.isText(), c.isText) << c.text;
        EXPECT_EQ(value.asText(), c.value) << c.text;
    }
}

TEST(ExpressionEvaluateTest, EachFilterSelectsItsRows) {
    BoundFilterRecords bound;
    // For each shared case, every shared row is loaded in turn into the one bound record and the
    // same parsed expression is tested again. The RUT of each passing row is collected in row
    // order and must equal the case's list.
    for (const FilterCase& c : kFilterCases) {
        std::string error;
        const auto expression = Expression::parse(c.expression, &error);
        ASSERT_TRUE(expression) << c.expression << ": " << error;
        std::vector<std::string> selected;
        for (const FilterRow& row : kFilterRows) {
            loadRow(bound.company, row);
            if (expression->test()) {
                selected.push_back(row.rut);
            }
        }
        EXPECT_EQ(selected, c.ruts) << c.expression;
    }
}

TEST(ExpressionEvaluateTest, AParsedFilterReadsTheRecordAsItIsWhenTested) {
    BoundFilterRecords bound;
    auto expression = Expression::parse("EMP:NUMERO > 10 AND SUB(EMP:RUT, 1, 1) = 'A'");
    ASSERT_TRUE(expression);
    const Expression copy = *expression;
    expression.reset();  // the copy keeps the tree
    // The record changes after parsing and each test() reads it afresh. NUMERO 11 with RUT B1
    // fails on the first letter, A1 passes, and NUMERO 10 then fails because 10 > 10 is false.
    bound.company->NUMERO = 11;
    bound.company->RUT = "B1";
    EXPECT_FALSE(copy.test());
    bound.company->RUT = "A1";
    EXPECT_TRUE(copy.test());
    bound.company->NUMERO = 10;
    EXPECT_FALSE(copy.test());
}

TEST(ExpressionEvaluateTest, NamesAreThoseOfTheCallingThreadNow) {
    // Held through a pointer so it can be dropped partway through, leaving this thread with no
    // binding.
    auto outer = std::make_unique<BoundFilterRecords>();
    outer->company->NUMERO = 1;
    const auto expression = Expression::parse("EMP:NUMERO = 2");
    ASSERT_TRUE(expression);
    EXPECT_FALSE(expression->test());
    {
        // An inner scope's record hides the outer one.
        BoundFilterRecords inner;
        inner.company->NUMERO = 2;
        EXPECT_TRUE(expression->test());
    }
    EXPECT_FALSE(expression->test());

    // Another thread sees its own records.
    bool testedElsewhere = false;
    std::thread other([&] {
        BoundFilterRecords own;
        own.company->NUMERO = 2;
        testedElsewhere = expression->test();
    });
    // join also makes the lambda's write to testedElsewhere visible here before it is read.
    other.join();
    EXPECT_TRUE(testedElsewhere);

    // Once the names are gone, evaluating is a mistake and compiling fails.
    outer.reset();
    EXPECT_THROW(expression->evaluate(), std::logic_error);
    std::string error;
    // With no binding, compiling reports the name as unknown, with the same text parse gives for a
    // name that never existed.
    EXPECT_FALSE(expression->toSql(columnOfCompany, &error));
    EXPECT_EQ(error, "Nombre desconocido: EMP:NUMERO");
}

// The forms the compiler picks; no value of the expression is ever written into the text.
TEST(ExpressionSqlTest, ValuesArePassedAsParameters) {
    BoundFilterRecords bound;
    bound.company->CODIGO = "ABC";
    struct Case {
        const char* text;
        std::string where;
        std::vector<std::string> parameters;  // asText(), in order
        std::vector<bool> textParameters;
    };
    // Columns come from columnOfCompany, and every other operand becomes a ? carrying its value:
    // literals, pictures and L:BUSCAR alike. Text operands carry COLLATE ZEV_TEXT. A number column
    // compared with text that reads as a number, such as ' 12 ', gets the numeric parameter 12,
    // while against 'x' the comparison moves into ZEV_COMPARE. ~< 5 turns into >= ?. A bare
    // operand used as a condition is tested against '' or 0 according to its kind.
    const Case cases[] = {
        {"EMP:RAZONSOCIAL = '''; DROP TABLE t; --'",
         "(\"RAZONSOCIAL\" COLLATE ZEV_TEXT = ?)",
         {"'; DROP TABLE t; --"},
         {true}},
        {"EMP:NUMERO ~< 5", "(\"NUMERO\" >= ?)", {"5"}, {false}},
        {"EMP:NUMERO = ' 12 '", "(\"NUMERO\" = ?)", {"12"}, {false}},
        {"EMP:NUMERO = 'x'", "(ZEV_COMPARE(\"NUMERO\", ?) = 0)", {"x"}, {true}},
        {"EMP:CODIGO ~> EMP:NUMERO", "(ZEV_COMPARE(\"CODIGO\", \"NUMERO\") <= 0)", {}, {}},
        {"L:BUSCAR = EMP:RUT", "(? COLLATE ZEV_TEXT = \"RUT\")", {"Peña y Cía"}, {true}},
        {"FORMAT(EMP:FECHA,@d6) < '%'",
         "(ZEV_FORMAT(\"FECHA\", ?) COLLATE ZEV_TEXT < ?)",
         {"@d6", "%"},
         {true, true}},
        {"NOT EMP:CODIGO OR EMP:NUMERO AND 1 = 1",
         "((NOT (\"CODIGO\" COLLATE ZEV_TEXT <> '')) OR ((\"NUMERO\" <> 0) AND (? = ?)))",
         {"1", "1"},
         {false, false}},
    };
    for (const Case& c : cases) {
        const auto expression = Expression::parse(c.text);
        ASSERT_TRUE(expression) << c.text;
        const auto sql = expression->toSql(columnOfCompany);
        ASSERT_TRUE(sql) << c.text;
        EXPECT_EQ(sql->where, c.where) << c.text;
        std::vector<std::string> parameters;
        std::vector<bool> textParameters;
        for (const Value& parameter : sql->parameters) {
            parameters.push_back(parameter.asText());
            textParameters.push_back(parameter.isText());
        }
        EXPECT_EQ(parameters, c.parameters) << c.text;
        EXPECT_EQ(textParameters, c.textParameters) << c.text;
    }
}

TEST(ExpressionSqlTest, EveryPlaceholderHasItsParameter) {
    BoundFilterRecords bound;
    for (const FilterCase& c : kFilterCases) {
        // Every shared filter must compile, and the count of ? marks in its WHERE text must equal
        // the number of parameters, as binding them in order needs.
        const auto sql = Expression::parse(c.expression)->toSql(columnOfCompany);
        ASSERT_TRUE(sql) << c.expression;
        EXPECT_EQ(static_cast<std::size_t>(std::count(sql->where.begin(), sql->where.end(), '?')),
                  sql->parameters.size())
            << c.expression;
    }
}

}  // namespace
}  // namespace zev::testing
