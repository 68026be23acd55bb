/*
 * Tests the per-thread name bindings. Binding a record makes its fields and memos findable as
 * "PREFIX:NAME" in any case, and reads and writes through a binding reach the record's own
 * storage. Nested BindingScopes hide outer names until they close, and a thread sees only the
 * names it bound itself. Each test opens a scope so that its bindings are gone when it ends.
 */
#include "runtime/core/bindings.h"

#include <gtest/gtest.h>

#include <thread>

#include "runtime/core/tests/sample_records.h"

namespace zev {
namespace {

TEST(BindingsTest, RecordFieldsAreFoundByQualifiedNameInAnyCase) {
    RecordBuffer<SampleCompany> company;
    BindingScope scope;
    Bindings::ofThisThread().bindRecord(company.ref());
    company->RUT = "2112";

    // The lowercase "sco:rut" still finds RUT, so case is ignored in both the prefix and the field
    // name.
    const auto rut = Bindings::ofThisThread().find("sco:rut");
    ASSERT_TRUE(rut);
    EXPECT_EQ(rut->read().asText(), "2112");
    rut->write(Value::text("3000"));
    EXPECT_EQ(company->RUT.str(), "3000");  // the binding writes the record itself

    const auto notes = Bindings::ofThisThread().find("SCO:OBSERVACIONES");
    ASSERT_TRUE(notes);
    EXPECT_TRUE(notes->isMemo());
    notes->write(Value::text("memo"));
    EXPECT_EQ(company.ref().memo(0), "memo");
    // An unknown name gives an empty result rather than an error.
    EXPECT_FALSE(Bindings::ofThisThread().find("SCO:NOEXISTE"));
    // What a text can take, for callers that must not let a value be cut.
    EXPECT_EQ(rut->textCapacity(), 20u);
    EXPECT_EQ(Bindings::ofThisThread().find("SCO:RAZONSOCIAL")->textCapacity(), 40u);
    EXPECT_EQ(notes->textCapacity(), 30u);
    EXPECT_EQ(Bindings::ofThisThread().find("SCO:CAPITAL")->textCapacity(), 0u);
}

TEST(BindingsTest, InnerScopesHideOuterNamesUntilTheyClose) {
    RecordBuffer<SampleCompany> global;
    RecordBuffer<SampleCompany> local;
    global->RUT = "global";
    local->RUT = "local";
    auto& bindings = Bindings::ofThisThread();
    const std::size_t depth = bindings.depth();
    {
        BindingScope outer;
        bindings.bindRecordAs("G", global.ref());
        // L is first bound to the global record. L:RUT reading "global" again after the inner
        // scope shows the local binding only hid the outer one and did not replace it.
        bindings.bindRecordAs("L", global.ref());
        {
            BindingScope inner;
            bindings.bindRecordAs("L", local.ref());
            EXPECT_EQ(bindings.find("L:RUT")->read().asText(), "local");
            EXPECT_EQ(bindings.find("G:RUT")->read().asText(), "global");
        }
        EXPECT_EQ(bindings.find("L:RUT")->read().asText(), "global");
    }
    // Once the outer scope closes, G is gone and the depth is back where the test started.
    EXPECT_FALSE(bindings.find("G:RUT"));
    EXPECT_EQ(bindings.depth(), depth);
}

TEST(BindingsTest, EachThreadHasItsOwnNames) {
    RecordBuffer<SampleCompany> company;
    BindingScope scope;
    Bindings::ofThisThread().bindRecord(company.ref());
    bool seenElsewhere = true;
    std::thread other(
        [&] { seenElsewhere = Bindings::ofThisThread().find("SCO:RUT").has_value(); });
    other.join();
    EXPECT_FALSE(seenElsewhere);
    EXPECT_TRUE(Bindings::ofThisThread().find("SCO:RUT"));
}

}  // namespace
}  // namespace zev
