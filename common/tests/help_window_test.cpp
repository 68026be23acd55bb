#include "common/help_window.h"

#include <gtest/gtest.h>

#include "dictionary/delivered_data.h"
#include "dictionary/globals.h"
#include "dictionary/thread_tables.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

// The help texts delivered with the program, and tables for every procedure thread.
class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadTables& tables = ThreadTables::setUp(errors, folder.path());
        ASSERT_EQ(loadDeliveredData(tables, ZEV_SOURCE_DIR "/data", folder.path()).problem, "");
        setProcedureThreadHooks([this] { ThreadTables::setUp(errors, folder.path()); },
                                [] { ThreadTables::tearDown(); });
    }
    void TearDown() override {
        desktop->uninstall();
        setProcedureThreadHooks({}, {});
        ThreadTables::tearDown();
        GlobalValues::values().CLAVEAYUDA = "";
    }

    testing::TestFolder folder;
    ErrorManager errors{folder.path()};
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
};

// The topic a form stored is looked up by its first 20 characters, whatever its case, and shown
// read-only on a thread of the window's own.
TEST_F(HelpWindowTest, ShowsTheTextOfTheTopicAFormStoredReadOnly) {
    struct Topic {
        const char* stored;
        const char* opening;
    };
    for (const Topic topic : {Topic{"general", "FICHA DE LA EMPRESA"},
                              Topic{"Cuentas                   y algo más", "CUENTAS BANCARIAS"}}) {
        GlobalValues::values().CLAVEAYUDA = topic.stored;
        ASSERT_EQ(startHelpWindow(errors), Level::Done);
        desktop->settle();
        auto help = desktop->window("Ayuda");
        EXPECT_EQ(help.shown("?AYU:AYUDA").rfind(topic.opening, 0), 0u)
            << topic.stored << ": " << help.shown("?AYU:AYUDA").substr(0, 40);
        EXPECT_TRUE(help.state("?AYU:AYUDA").readOnly);
        help.close();
        ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    }
    EXPECT_TRUE(desktop->shownMessages().empty());
}

}  // namespace
}  // namespace zev
