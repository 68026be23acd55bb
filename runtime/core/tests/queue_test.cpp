/*
 * Checks Queue, an in-memory list of fixed-layout rows, together with SortOrder, which parses
 * comma-separated, optionally signed field labels against a RecordLayout. Rows go in as record
 * bytes and come out typed through get<T> or field by field through row(i); sort reorders them in
 * place, keeping equal keys in their existing order. The sample names differ only in case, accents
 * and trailing blanks, so the comparison rules show in each resulting order.
 */
#include "runtime/core/queue.h"

#include <gtest/gtest.h>

#include "runtime/core/tests/sample_records.h"

namespace zev {
namespace {

SampleCompany company(const char* rut, const char* name, std::int32_t postcode) {
    RecordBuffer<SampleCompany> buffer;
    buffer->RUT = rut;
    buffer->RAZONSOCIAL = name;
    buffer->CODIGOPOSTAL = postcode;
    return *buffer;
}

// Joins the RUT of each row in queue order, such as 4,1,3,5,2, so a whole ordering compares as one
// string.
std::string ruts(const Queue& queue) {
    std::string out;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        out += (out.empty() ? "" : ",") + queue.get<SampleCompany>(i).RUT.str();
    }
    return out;
}

SortOrder order(const char* orderText) {
    std::string error;
    auto parsed = SortOrder::parse(orderText, SampleCompany::layout(), &error);
    EXPECT_TRUE(parsed) << error;
    return *parsed;
}

// Each RUT matches the position its row was added in, which makes the keeping of equal keys in
// order visible.
Queue sampleQueue() {
    Queue queue(SampleCompany::layout());
    queue.add(company("1", "beta", 300));
    queue.add(company("2", "Álamo", 100));
    queue.add(company("3", "BETA  ", 200));
    queue.add(company("4", "alfa", 300));
    queue.add(company("5", "Beta", 100));
    return queue;
}

TEST(QueueTest, SortsStablyByAnySpec) {
    struct Case {
        const char* orderText;
        const char* expected;
    };
    // An unsigned label sorts ascending, and labels match in any case, with or without the SCO
    // prefix. By postcode, the 100 rows 2 and 5 come first and -rut puts 5 before 2; the 300 rows
    // follow as 4 then 1. An empty order keeps the rows as added.
    const Case cases[] = {
        {"+RAZONSOCIAL", "4,1,3,5,2"},  // case ignored, equal names keep their order; Á after z
        {"-RAZONSOCIAL", "2,1,3,5,4"},
        {"+CODIGOPOSTAL", "2,5,3,1,4"},
        {"-CODIGOPOSTAL,+RAZONSOCIAL", "4,1,3,5,2"},
        {" SCO:CodigoPostal , -rut ", "5,2,3,4,1"},
        {"", "1,2,3,4,5"},
    };
    for (const auto& c : cases) {
        Queue queue = sampleQueue();
        queue.sort(order(c.orderText));
        EXPECT_EQ(ruts(queue), c.expected) << c.orderText;
    }
}

TEST(QueueTest, RefusesAnUnknownLabel) {
    std::string error;
    EXPECT_FALSE(SortOrder::parse("+RUT,-NOEXISTE", SampleCompany::layout(), &error));
    EXPECT_NE(error.find("NOEXISTE"), std::string::npos);
}

TEST(QueueTest, KeyedGetPutAddAndDelete) {
    Queue queue = sampleQueue();
    const SortOrder byName = order("+RAZONSOCIAL");

    const SampleCompany probe = company("", "BETA", 0);
    // Only the probe's key field matters; its other fields are left as company() fills them.
    const auto found = queue.get(byName, reinterpret_cast<const char*>(&probe));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, 0u);  // the first of the equal names
    const SampleCompany missing = company("", "gamma", 0);
    EXPECT_FALSE(queue.get(byName, reinterpret_cast<const char*>(&missing)));

    SampleCompany changed = queue.get<SampleCompany>(*found);
    changed.CODIGOPOSTAL = 999;
    queue.put(*found, reinterpret_cast<const char*>(&changed));
    EXPECT_EQ(queue.get<SampleCompany>(0).CODIGOPOSTAL, 999);

    queue.sort(byName);
    const SampleCompany added = company("6", "beta", 1);
    // Sorted by name, the queue is 4,1,3,5,2, with the three betas at indices 1 to 3, so the new
    // beta goes in at index 4, after its equals.
    EXPECT_EQ(queue.add(reinterpret_cast<const char*>(&added), byName), 4u);  // after the betas
    EXPECT_EQ(ruts(queue), "4,1,3,5,6,2");

    queue.remove(0);
    // Removing index 0 drops row 4, so index 0 is now row 1, whose RUT is overwritten by field
    // number through row().
    queue.row(0).write(0, Value::text("X"));
    EXPECT_EQ(ruts(queue), "X,3,5,6,2");
    queue.clear();
    EXPECT_TRUE(queue.empty());
}

TEST(QueueTest, AQueueOfFieldsFromSeveralRecordsSortsByTheirFullNames) {
    // A layout without a prefix, as a list's queue gathers a table's and a procedure's fields.
    const RecordLayout layout(
        "", 14, {{"AER:CAMPO", FieldType::Text, 0, 10}, {"L:CAMPO", FieldType::Long, 10, 4}}, {});
    // With an empty prefix, each field is known only by its full label, matched in any case, so
    // the bare CAMPO names neither field.
    EXPECT_EQ(layout.fieldIndex("aer:campo"), 0u);
    EXPECT_EQ(layout.fieldIndex("L:CAMPO"), 1u);
    EXPECT_FALSE(layout.fieldIndex("CAMPO"));
    EXPECT_EQ(layout.qualifiedName(1), "L:CAMPO");

    Queue queue(layout);
    for (const auto& [name, number] : {std::pair{"b", 1}, {"a", 3}, {"c", 2}}) {
        RecordStorage row(layout);
        row.ref().write(0, Value::text(name));
        row.ref().write(1, Value::number(number));
        queue.add(row.ref().bytes());
    }
    const auto names = [&queue] {
        std::string out;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            out += queue.row(i).read(0).asText();
        }
        return out;
    };
    queue.sort(*SortOrder::parse("-AER:CAMPO", layout));
    EXPECT_EQ(names(), "cba");
    // Ascending by the numbers 1, 2 and 3 gives rows b, c, a.
    queue.sort(*SortOrder::parse("+l:campo", layout));
    EXPECT_EQ(names(), "bca");
    EXPECT_FALSE(SortOrder::parse("+CAMPO", layout));
}

}  // namespace
}  // namespace zev
