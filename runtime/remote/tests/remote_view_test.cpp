// A list over an agency table: the remote driver takes no SQL filter, so the view tests each
// record itself and must list exactly what a local table would.

#include <gtest/gtest.h>

#include "framework/error_manager.h"
#include "framework/file_manager.h"
#include "framework/relation_manager.h"
#include "framework/view_manager.h"
#include "runtime/core/runtime_error.h"
#include "runtime/remote/tests/agency.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

TEST(RemoteViewTest, AFilteredRangedViewTestsEachRecordOfTheAgencysTable) {
    TestSchema schema;
    TestFolder logs;
    ErrorManager errors(logs.path());
    RecordBuffer<ClientRecord> buffer;
    FileManager file(clients(),
                     makeRemoteTable(clients(), buffer.ref(), agencyOwner(), schema.settings()),
                     buffer.ref(), errors);
    ASSERT_EQ(file.Open(), Level::Done);
    ASSERT_EQ(file.EnsureOpen(UseKind::Write), Level::Done);
    for (int i = 1; i <= 40; ++i) {
        buffer.clear();
        buffer->RUT = "R" + std::to_string(100 + i);
        buffer->NOMBRE = i % 2 == 0 ? "par" : "impar";
        buffer->NUMERO = i;
        ASSERT_EQ(file.Insert(), Level::Done) << lastRuntimeError().fileErrorText;
    }
    RelationManager relation(file);
    BindingScope scope;
    ViewManager view(errors);
    view.Init(relation);
    view.AddOrder(kByNameDate);
    RecordBuffer<ClientRecord> limit;
    limit->NOMBRE = "PAR";  // the key ignores case; the range's filter does not
    Bindings::ofThisThread().bindRecordAs("L", limit.ref());
    view.AddRange(*Bindings::ofThisThread().find("L:NOMBRE"));
    view.SetFilter("CLI:NUMERO > 30 OR CLI:NUMERO < 3");
    ASSERT_EQ(view.Open(), Level::Done);
    std::vector<int> numbers;
    view.Reset();
    while (view.Next() == Level::Done) {
        numbers.push_back(buffer->NUMERO);
    }
    EXPECT_TRUE(numbers.empty());  // "PAR" is no name: the range's equality keeps case

    limit->NOMBRE = "par";
    view.ApplyRange();
    view.Reset();
    while (view.Next() == Level::Done) {
        numbers.push_back(buffer->NUMERO);
    }
    EXPECT_EQ(numbers, (std::vector<int>{2, 32, 34, 36, 38, 40}));
    numbers.clear();
    view.Reset();
    while (view.Previous() == Level::Done) {
        numbers.push_back(buffer->NUMERO);
    }
    EXPECT_EQ(numbers, (std::vector<int>{40, 38, 36, 34, 32, 2}));
    view.Release();
}

}  // namespace
}  // namespace zev::testing
