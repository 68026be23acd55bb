// Every remote table of the dictionary is made on the server on first open and takes a record.

#include <gtest/gtest.h>

#include "dictionary/tables/remote.h"
#include "runtime/core/runtime_error.h"
#include "runtime/remote/tests/agency.h"

namespace zev::testing {
namespace {

TEST(RemoteDictionaryTables, EachOpensEmptyAndTakesARecord) {
    TestSchema schema;
    for (const TableDefinition* definition : remoteTables()) {
        ASSERT_EQ(definition->driver(), TableDriverKind::Remote);
        RecordStorage storage(definition->layout());
        auto table = makeRemoteTable(*definition, storage.ref(), agencyOwner(), schema.settings());
        ASSERT_EQ(table->open(kOpenShared), 0)
            << definition->label() << ": " << lastRuntimeError().fileErrorText;
        EXPECT_EQ(table->records(), 0) << definition->label();
        // Only field 0 is written, as text; every other column is added with the buffer's blank
        // values.
        storage.ref().write(0, Value::text("210000000018"));
        EXPECT_EQ(table->add(), 0)
            << definition->label() << ": " << lastRuntimeError().fileErrorText;
        // Tables without a primary key use key 0; fetch finds the record just added by the key
        // value still in the buffer.
        const auto primary = definition->primaryKey().value_or(0);
        EXPECT_EQ(table->fetch(static_cast<int>(primary)), 0) << definition->label();
        EXPECT_EQ(table->records(), 1) << definition->label();
    }
    // The eleven names are the definitions' file names lower-cased without extension, so each open
    // made exactly its own table in this schema and nothing else.
    EXPECT_EQ(psql("SELECT string_agg(tablename, ' ' ORDER BY tablename) FROM pg_tables "
                   "WHERE schemaname = '" +
                   schema.name() + "'"),
              "antetec antetecbim certbim cuentas empresas empresasbim historicotransmision "
              "infofina reftecbim seguridad version");
}

}  // namespace
}  // namespace zev::testing
