// The SQL of the remote tables, without a server: the fold of key text and the keyset queries.

#include <gtest/gtest.h>

#include "runtime/core/text.h"
#include "runtime/remote/remote_keyset.h"
#include "runtime/remote/remote_schema.h"

namespace zev::remote {
namespace {

// Wraps a parameter in F(...) so that the expected clauses below show exactly where keysetClause
// applies the fold callback it is given.
std::string fold(const std::string& parameter) {
    return "F(" + parameter + ")";
}

// Reduces a comparison result to -1, 0 or 1 by subtracting two bools, so results are compared by
// sign alone: a compare result of 5 gives 1 - 0 = 1.
int sign(int n) {
    return (n > 0) - (n < 0);
}

// Text is uppercased, trailing blanks are dropped while leading and inner blanks stay (" a b  "
// gives " A B"), and characters without an uppercase form, as in the third line, come back
// unchanged.
TEST(RemoteFold, FoldsLettersAsTextUpperDoes) {
    EXPECT_EQ(foldedKeyText("peña"), "PEÑA");
    EXPECT_EQ(foldedKeyText("Álvarez ÿ š œ ž"), "ÁLVAREZ \xC2\x9F \xC2\x8A \xC2\x8C \xC2\x8E");
    EXPECT_EQ(foldedKeyText("÷ß"), "÷ß");
    EXPECT_EQ(foldedKeyText(" a b  "), " A B");
}

// Folded text compares by code point on the server; that order must be the tables' order:
// Windows-1252 bytes with case folded. (Control characters below the blank are left out: the
// tables compare text as if padded with blanks, which sorts them before the end of a text.)
TEST(RemoteFold, FoldedTextOrdersAsWindows1252IgnoringCase) {
    // Covers every ordered pair of the 224 bytes from 0x20 to 0xFF, a == b included, so equal
    // results must agree as well as unequal ones.
    for (int a = 0x20; a < 256; ++a) {
        for (int b = 0x20; b < 256; ++b) {
            const std::string byteA(1, static_cast<char>(a));
            const std::string byteB(1, static_cast<char>(b));
            // Each byte goes through text::toUtf8 before folding, since foldedKeyText works on
            // UTF-8, while the raw byte is kept for compareNoCase as the reference order.
            const std::string foldedA = foldedKeyText(text::toUtf8(byteA));
            const std::string foldedB = foldedKeyText(text::toUtf8(byteB));
            // ASSERT stops at the first disagreeing pair of the 50176 and prints both byte values,
            // instead of reporting every later pair.
            ASSERT_EQ(sign(foldedA.compare(foldedB)), sign(text::compareNoCase(byteA, byteB)))
                << a << " " << b;
        }
    }
}

// Only fragments of the generated SQL are checked: the declaration, whose IMMUTABLE marking lets
// the server use the function in an index expression, and the body, which strips trailing blanks
// before translating letters.
TEST(RemoteFold, TheServerFunctionTranslatesTheCharactersWhoseFoldDiffers) {
    const std::string sql = foldFunctionSql();
    EXPECT_NE(sql.find("CREATE OR REPLACE FUNCTION \"public\".\"zev_clave_texto\"(texto text) "
                       "RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE"),
              std::string::npos);
    EXPECT_NE(sql.find("translate(rtrim(texto, ' '), 'abcdefghijklmnopqrstuvwxyz"),
              std::string::npos);
    // ÷ folds to itself (see the first test), so it must not appear among the translated
    // characters.
    EXPECT_EQ(sql.find("÷"), std::string::npos);
}

// One expected keysetClause result; identity is empty for keys whose components are already
// unique, and then no tie-breaker appears in the clause.
struct KeysetCase {
    const char* name;
    std::vector<OrderTerm> components;
    const char* identity;
    ScanDirection direction;
    Anchor anchor;
    const char* clause;
};

// In the cases below, the first flag matches ASC in ORDER BY and the second matches the parameter
// being wrapped as F($n).
const OrderTerm kName{"F(\"nombre\")", true, true};
const OrderTerm kDateDown{"\"fecha\"", false, false};
const OrderTerm kAmountDown{"\"monto\"", false, false};

// Backward reverses each term's direction and comparison; AtValues compares components inclusively
// and leaves the identity out; AfterRecord and AtRecord add the identity as the last tie-breaker.
// For MixedPastARecord a row follows the record when its folded name is greater, or the name ties
// and fecha is lower, or both tie and zev_id is greater. When all components share one direction,
// a row comparison replaces the nested ORs.
const KeysetCase kKeysets[] = {
    {"UniqueFromTheStart",
     {kName},
     "",
     ScanDirection::Forward,
     Anchor::Start,
     " ORDER BY F(\"nombre\") ASC LIMIT 1"},
    {"UniquePastARecord",
     {kName},
     "",
     ScanDirection::Forward,
     Anchor::AfterRecord,
     " WHERE F(\"nombre\") > F($1) ORDER BY F(\"nombre\") ASC LIMIT 1"},
    {"UniqueBackwardAtValues",
     {kName},
     "",
     ScanDirection::Backward,
     Anchor::AtValues,
     " WHERE F(\"nombre\") <= F($1) ORDER BY F(\"nombre\") DESC LIMIT 1"},
    {"MixedPastARecord",
     {kName, kDateDown},
     "\"zev_id\"",
     ScanDirection::Forward,
     Anchor::AfterRecord,
     " WHERE F(\"nombre\") >= F($1) AND (F(\"nombre\") > F($1) OR (\"fecha\" <= $2 AND "
     "(\"fecha\" < $2 OR (\"zev_id\" > $3)))) ORDER BY F(\"nombre\") ASC, \"fecha\" DESC, "
     "\"zev_id\" ASC LIMIT 1"},
    {"MixedAtValuesLeavesTheIdentityOut",
     {kName, kDateDown},
     "\"zev_id\"",
     ScanDirection::Forward,
     Anchor::AtValues,
     " WHERE F(\"nombre\") >= F($1) AND (F(\"nombre\") > F($1) OR (\"fecha\" <= $2)) "
     "ORDER BY F(\"nombre\") ASC, \"fecha\" DESC, \"zev_id\" ASC LIMIT 1"},
    {"DescendingBackwardAtARecord",
     {kDateDown, kAmountDown},
     "\"zev_id\"",
     ScanDirection::Backward,
     Anchor::AtRecord,
     " WHERE (\"fecha\", \"monto\") >= ($1, $2) AND ((\"fecha\", \"monto\") > ($1, $2) OR "
     "(\"zev_id\" <= $3)) ORDER BY \"fecha\" ASC, \"monto\" ASC, \"zev_id\" DESC LIMIT 1"},
    {"RecordOrder",
     {},
     "\"zev_id\"",
     ScanDirection::Backward,
     Anchor::AfterRecord,
     " WHERE \"zev_id\" < $1 ORDER BY \"zev_id\" DESC LIMIT 1"},
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const KeysetCase& c, std::ostream* out) {
    *out << c.name;
}

class RemoteKeysetTest : public ::testing::TestWithParam<KeysetCase> {};

// The last argument becomes the LIMIT of the clause, 1 in every expected string.
TEST_P(RemoteKeysetTest, ReadsPastThePlaceInKeyOrder) {
    const KeysetCase& c = GetParam();
    EXPECT_EQ(keysetClause(c.components, c.identity, fold, c.direction, c.anchor, 1), c.clause);
}

// Test names come from each case's name, so these names must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Keys, RemoteKeysetTest, ::testing::ValuesIn(kKeysets),
                         [](const auto& info) { return std::string(info.param.name); });

// The identity appears only in ORDER BY, so among duplicate values the row with the lowest zev_id
// is read.
TEST(RemoteKeyset, AnEqualityComparesEveryComponentAndReadsTheFirstInKeyOrder) {
    EXPECT_EQ(equalityClause({kName, kDateDown}, "\"zev_id\"", fold),
              " WHERE F(\"nombre\") = F($1) AND \"fecha\" = $2 ORDER BY F(\"nombre\") ASC, "
              "\"fecha\" DESC, \"zev_id\" ASC LIMIT 1");
}

}  // namespace
}  // namespace zev::remote
