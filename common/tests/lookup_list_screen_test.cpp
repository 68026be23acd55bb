// A lookup list on the real Qt screen, run to choose as the bank-account form runs it: the
// banks delivered with the program under their header, the name a screen reader gives the
// list, and a double click on a bank choosing it.

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <atomic>

#include "common/common_procedures.h"
#include "dictionary/delivered_data.h"
#include "dictionary/tables/lookups.h"
#include "dictionary/thread_tables.h"
#include "framework/procedure_table.h"
#include "runtime/core/text.h"
#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

// The window titled `title`, on its own (no frame in this test); null until it shows.
QWidget* shownWindow(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title) {
            return widget;
        }
    }
    return nullptr;
}

class LookupListScreenTest : public QtScreenTest {
protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        ThreadTables& tables = ThreadTables::setUp(errors, folder.path());
        ASSERT_EQ(loadDeliveredData(tables, ZEV_SOURCE_DIR "/data", folder.path()).problem, "");
        setProcedureThreadHooks([this] { ThreadTables::setUp(errors, folder.path()); },
                                [] { ThreadTables::tearDown(); });
        registerCommonProcedures(errors);
    }
    void TearDown() override {
        QtScreenTest::TearDown();
        clearProcedures();
        setProcedureThreadHooks({}, {});
        ThreadTables::tearDown();
    }

    TestFolder folder;
    ErrorManager errors{folder.path()};
};

TEST_F(LookupListScreenTest, TheBankListShowsTheBanksAndADoubleClickChoosesOne) {
    std::atomic<Response> response = Response::None;
    std::string chosen;  // written by the procedure before it ends
    ASSERT_TRUE(startProcedure("FichaCuentasBancarias", 0, [&] {
        response = callProcedure(errors, "Bancos", Request::Select);
        chosen = ThreadTables::current().record<BancosRecord>("Bancos").BANCO.str();
    }));
    ASSERT_TRUE(eventually([] { return shownWindow("Tabla de Bancos") != nullptr; }));
    QWidget& window = *shownWindow("Tabla de Bancos");
    auto* banks = window.findChild<QTableView*>("?Browse:1");
    ASSERT_NE(banks, nullptr);
    ASSERT_TRUE(eventually([&] { return banks->model()->rowCount() == 11; }));
    const QAbstractItemModel& model = *banks->model();
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Banco");
    EXPECT_EQ(model.index(0, 0).data().toString(), "Banco Nación Argentina");
    EXPECT_EQ(model.index(4, 0).data().toString(), "BROU");
    EXPECT_EQ(banks->accessibleName(), "Tabla de Bancos");
    // The list lies over its sheet, under the tabs, which stay in sight to be chosen.
    auto* sheet = window.findChild<QTabWidget*>("?CurrentTab");
    ASSERT_NE(sheet, nullptr);
    const QRect tabs(sheet->tabBar()->mapTo(&window, QPoint()), sheet->tabBar()->size());
    const QRect list(banks->mapTo(&window, QPoint()), banks->size());
    EXPECT_GE(list.top(), tabs.bottom()) << "tabs " << tabs.bottom() << ", list " << list.top();
    EXPECT_TRUE(QRect(sheet->mapTo(&window, QPoint()), sheet->size()).contains(list));
    auto* select = window.findChild<QPushButton*>("?Select");
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(eventually([&] { return select->isEnabled(); }));

    // A person's double click: the first click, then the second (QTest's double click is only
    // the second press and the double-click event).
    const QPoint brou = banks->visualRect(model.index(4, 0)).center();
    QTest::mouseClick(banks->viewport(), Qt::LeftButton, Qt::NoModifier, brou);
    QTest::mouseDClick(banks->viewport(), Qt::LeftButton, Qt::NoModifier, brou);
    ASSERT_TRUE(eventually([&] { return ui_activity::procedureCount() == 0; }));
    EXPECT_EQ(response.load(), Response::Completed);
    EXPECT_EQ(text::clip(chosen), "BROU");
    EXPECT_TRUE(eventually([] { return shownWindow("Tabla de Bancos") == nullptr; }));
}

}  // namespace
}  // namespace zev::testing
