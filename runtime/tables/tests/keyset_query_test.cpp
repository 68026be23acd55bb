// The keyset queries: their shape, and that SQLite serves each one from the key's index.

#include "runtime/tables/keyset_query.h"

#include <gtest/gtest.h>

#include "runtime/tables/sqlite_connection.h"
#include "runtime/tables/table_schema.h"
#include "runtime/tables/tests/sample_tables.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

using sqlite::Anchor;
using sqlite::OrderTerm;
using sqlite::ScanDirection;

// When all components share one direction, the key compares as one row value with the rowid as
// tiebreak. AfterRecord binds values and then the rowid as ?1 to ?3 with a strict >. AtValues
// going backward compares the values alone with <=, and every ORDER BY still ends in rowid.
TEST(KeysetQueryTest, OneDirectionIsOneRowValueWithTheRowid) {
    const std::vector<OrderTerm> key{{"\"A\"", true}, {"\"B\"", true}};
    EXPECT_EQ(sqlite::keysetClause(key, ScanDirection::Forward, Anchor::AfterRecord, 1),
              " WHERE (\"A\", \"B\", rowid) > (?1, ?2, ?3)"
              " ORDER BY \"A\" ASC, \"B\" ASC, rowid ASC LIMIT 1");
    EXPECT_EQ(sqlite::keysetClause(key, ScanDirection::Backward, Anchor::AtValues, 16),
              " WHERE (\"A\", \"B\") <= (?1, ?2)"
              " ORDER BY \"A\" DESC, \"B\" DESC, rowid DESC LIMIT 16");
}

// With A ascending and B descending, no single row-value comparison fits. The leading A >= ?1
// gives the index a range to seek, and the nested ORs compare each later term in its own
// direction, reusing the same parameter numbers.
TEST(KeysetQueryTest, MixedDirectionsExpandUnderALeadingRange) {
    const std::vector<OrderTerm> key{{"\"A\"", true}, {"\"B\"", false}};
    EXPECT_EQ(
        sqlite::keysetClause(key, ScanDirection::Forward, Anchor::AfterRecord, 1),
        " WHERE \"A\" >= ?1 AND (\"A\" > ?1 OR (\"B\" <= ?2 AND (\"B\" < ?2 OR (rowid > ?3))))"
        " ORDER BY \"A\" ASC, \"B\" DESC, rowid ASC LIMIT 1");
    // Start adds no WHERE, and Backward reverses every term, the rowid included.
    EXPECT_EQ(sqlite::keysetClause(key, ScanDirection::Backward, Anchor::Start, 1),
              " ORDER BY \"A\" DESC, \"B\" ASC, rowid DESC LIMIT 1");
}

// An empty key means record order, so the rowid is the only term, and AtRecord includes the record
// itself with >=.
TEST(KeysetQueryTest, RecordOrderIsTheRowid) {
    EXPECT_EQ(sqlite::keysetClause({}, ScanDirection::Forward, Anchor::AtRecord, 1),
              " WHERE rowid >= ?1 ORDER BY rowid ASC LIMIT 1");
}

// The plan of every query along every key: a search or scan of the key's own index, never a
// scan of the table nor a sort in a temporary b-tree.
TEST(KeysetQueryPlanTest, TheKeysIndexServesEveryRead) {
    // Two hundred rows with small repeating values give every key many duplicates, so the rowid
    // tiebreak is exercised.
    TestFolder folder;
    ClientTable table(folder.path());
    ASSERT_EQ(table->create(), 0);
    ASSERT_EQ(table->open(kOpenShared), 0);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(table.add({"R" + std::to_string(i), "N" + std::to_string(i % 7), i % 11,
                             static_cast<double>(i % 5), i}),
                  0);
    }
    sqlite::Connection connection;
    // A separate read-only connection examines the plans without going through the driver.
    ASSERT_EQ(connection.open(folder.path() / "clientes.tps", SQLITE_OPEN_READONLY), 0);
    const sqlite::TableSchema schema(clients());

    auto planOf = [&connection](const std::string& sql) {
        // Column 3 of each EXPLAIN QUERY PLAN row is the plan's detail text; the lines are
        // collected in order.
        sqlite3_stmt* explain = connection.statement("EXPLAIN QUERY PLAN " + sql);
        std::string plan;
        while (explain != nullptr && sqlite3_step(explain) == SQLITE_ROW) {
            plan += reinterpret_cast<const char*>(sqlite3_column_text(explain, 3));
            plan += "\n";
        }
        sqlite3_reset(explain);
        return plan;
    };
    // Order terms are built from the schema's quoted column names with each component's direction,
    // as the key declares them.
    for (std::size_t key = 0; key < clients().keys().size(); ++key) {
        std::vector<OrderTerm> terms;
        for (const KeyComponent& component : clients().keys()[key].components) {
            terms.push_back({schema.fieldColumn(component.field), component.ascending});
        }
        const std::string index = "USING INDEX " + schema.indexName(key);
        for (const auto direction : {ScanDirection::Forward, ScanDirection::Backward}) {
            for (const auto anchor : {Anchor::AtValues, Anchor::AtRecord, Anchor::AfterRecord}) {
                const std::string sql =
                    schema.selectFrom("main") + sqlite::keysetClause(terms, direction, anchor, 20);
                const std::string plan = planOf(sql);
                EXPECT_NE(plan.find("SEARCH main.registros " + index), std::string::npos)
                    << sql << "\n"
                    << plan;
                EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << plan;
            }
            // Start has no WHERE, so its plan need not be a SEARCH; only the use of the key's
            // index and the absence of a sort are required.
            const std::string fromStart =
                planOf(schema.selectFrom("main") +
                       sqlite::keysetClause(terms, direction, Anchor::Start, 20));
            EXPECT_NE(fromStart.find(index), std::string::npos) << fromStart;
            EXPECT_EQ(fromStart.find("TEMP B-TREE"), std::string::npos) << fromStart;
        }
        // equalityClause reads a key's exact values, and it too must be a SEARCH of the key's own
        // index with no sort.
        const std::string fetch = planOf(schema.selectFrom("main") + sqlite::equalityClause(terms));
        EXPECT_NE(fetch.find("SEARCH main.registros " + index), std::string::npos) << fetch;
        EXPECT_EQ(fetch.find("TEMP B-TREE"), std::string::npos) << fetch;
    }
}

}  // namespace
}  // namespace zev::testing
