// The owner string of the remote tables: its parts, the database its data manager names, and
// the table a declaration's file names.

#include <gtest/gtest.h>

#include "runtime/remote/remote_tables.h"

namespace zev {
namespace {

struct OwnerCase {
    const char* text;
    const char* database;
    const char* host;
    const char* port;
    const char* user;
    const char* password;
};

// Each case gives the text and then the expected database, host, port, user and password. The
// database is the data manager's file name lower-cased, without folders or extension, so
// C:\ZEV\RMadmin\IPZEV.DLL gives ipzev.
const OwnerCase kOwners[] = {
    {"RMadmin\\ipzev.dll@agencia.example:6946:dqqlp:582", "ipzev", "agencia.example", "6946",
     "dqqlp", "582"},
    {"RMadmin/ipzev.dll@10.0.0.7:6946:dqqlp:582", "ipzev", "10.0.0.7", "6946", "dqqlp", "582"},
    {"C:\\ZEV\\RMadmin\\IPZEV.DLL@h:1:u:p", "ipzev", "h", "1", "u", "p"},
    {"ipzev@127.0.0.1:5433:dqqlp:582", "ipzev", "127.0.0.1", "5433", "dqqlp", "582"},
    // Blank parts: a blank port is PostgreSQL's own.
    {"RMadmin\\ipzev.dll@127.0.0.1::dqqlp:582", "ipzev", "127.0.0.1", "", "dqqlp", "582"},
    {"@:::", "", "", "", "", ""},
    {"RMadmin\\ipzev.dll@servidor", "ipzev", "servidor", "", "", ""},
    // The password is all that follows the user, colons and at signs included.
    {"x.dll@h:1:u:a:b@c", "x", "h", "1", "u", "a:b@c"},
    {"x.dll@[::1]:6946:u:p", "x", "::1", "6946", "u", "p"},
};

// Lets gtest show a failing case by its owner text rather than the struct's raw bytes.
void PrintTo(const OwnerCase& c, std::ostream* out) {
    *out << c.text;
}

class OwnerStringTest : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(OwnerStringTest, SplitsIntoItsParts) {
    const OwnerCase& c = GetParam();
    const auto owner = parseOwnerString(c.text);
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(owner->database, c.database);
    EXPECT_EQ(owner->host, c.host);
    EXPECT_EQ(owner->port, c.port);
    EXPECT_EQ(owner->user, c.user);
    EXPECT_EQ(owner->password, c.password);
}

// Cases are named by index, since the texts hold characters a test name may not have.
INSTANTIATE_TEST_SUITE_P(Owners, OwnerStringTest, ::testing::ValuesIn(kOwners),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(OwnerString, TextsThatAreNoOwnerStringAreRefused) {
    // Refused in turn: an empty text, no at sign, a port that is not digits, a six-digit port, a
    // bracket never closed, and text between the bracket and the colon.
    for (const char* text :
         {"", "ipzev.dll", "x@h:port:u:p", "x@h:123456:u:p", "x@[::1:1:u:p", "x@[::1]x:1:u:p"}) {
        EXPECT_FALSE(parseOwnerString(text).has_value()) << text;
    }
}

TEST(OwnerString, ItsDescriptionNeverHoldsThePassword) {
    const auto owner = parseOwnerString("RMadmin\\ipzev.dll@agencia.example:6946:dqqlp:s3cr3t");
    ASSERT_TRUE(owner.has_value());
    // The description joins the database, host:port and user with the words en and como, and
    // leaves the password out.
    EXPECT_EQ(owner->describe(), "ipzev en agencia.example:6946 como dqqlp");
}

TEST(OwnerString, TheServerTableIsTheFileNameInLowerCaseWithoutExtension) {
    const RecordLayout layout("X", 0, {}, {});
    for (const auto& [file, table] :
         {std::pair{"empresas.tps", "empresas"},
          std::pair{"HistoricoTransmision.tps", "historicotransmision"},
          std::pair{"Antetecbim.tps", "antetecbim"}, std::pair{"Version", "version"}}) {
        // The layout has no fields and the definition no keys, since only the file name decides;
        // Version, with no extension, is only lower-cased.
        const TableDefinition definition("T", file, layout, {}, TableDriverKind::Remote);
        EXPECT_EQ(remoteTableName(definition), table);
    }
}

}  // namespace
}  // namespace zev
