// The company form on the real Qt screen, offscreen: each of its nine tabs shows its controls
// when chosen, and every control a person uses has a name a screen reader speaks.

#include <QAbstractButton>
#include <QAccessible>
#include <QTabWidget>
#include <QWidget>
#include <atomic>
#include <set>

#include "common/common_procedures.h"
#include "dictionary/delivered_data.h"
#include "dictionary/thread_tables.h"
#include "framework/ini_manager.h"
#include "framework/procedure_table.h"
#include "registry/registry_procedures.h"
#include "registry/window_layouts.h"
#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "runtime/ui/window_layout.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

QWidget* shownWindow(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title) {
            return widget;
        }
    }
    return nullptr;
}

// What a screen reader says a widget is called.
QString spokenName(QWidget& widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    return accessible == nullptr ? QString() : accessible->text(QAccessible::Name).trimmed();
}

// Fixture order matters: `folder` is declared first because `errors` and `configuration` are built
// from its path. `SetUp` loads the delivered data into the test thread's tables before any
// procedure starts. Each procedure thread then builds and tears down its own `ThreadTables`
// through the hooks.
class CompanyFormScreenTest : public QtScreenTest {
protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        ThreadTables& tables = ThreadTables::setUp(errors, folder.path());
        // An empty problem means the delivered data loaded; `ASSERT` stops `SetUp` otherwise.
        ASSERT_EQ(loadDeliveredData(tables, ZEV_SOURCE_DIR "/data", folder.path()).problem, "");
        setProcedureThreadHooks([this] { ThreadTables::setUp(errors, folder.path()); },
                                [] { ThreadTables::tearDown(); });
        configuration.Init((folder.path() / "zev.INI").string());
        registerCommonProcedures(errors);
        registerRegistryProcedures(errors, configuration);
    }
    void TearDown() override {
        // The screen is torn down first, then the procedures, hooks, configuration and tables it
        // used, in that order.
        QtScreenTest::TearDown();
        clearProcedures();
        setProcedureThreadHooks({}, {});
        configuration.Release();
        ThreadTables::tearDown();
    }

    TestFolder folder;
    ErrorManager errors{folder.path()};
    IniManager configuration{folder.path() / "registry.ini"};
};

TEST_F(CompanyFormScreenTest, EachTabShowsItsControlsAndEveryControlHasAName) {
    // Atomic because the procedure thread writes it and the test thread reads it at the end.
    std::atomic<Response> response = Response::None;
    // The lambda runs on the procedure thread: the company relations stay open for exactly as long
    // as the form runs.
    ASSERT_TRUE(startProcedure("RegistroEmpresa", 0, [&] {
        ThreadTables::current().relations("Empresas").Open();
        response = callProcedure(errors, "FichaEmpresas", Request::Insert);
        ThreadTables::current().relations("Empresas").Close();
    }));
    // The form appears asynchronously, so the test polls for a visible window titled "Agregar".
    ASSERT_TRUE(eventually([] { return shownWindow("Agregar") != nullptr; }));
    QWidget& form = *shownWindow("Agregar");
    auto* sheet = form.findChild<QTabWidget*>("?Hoja");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->count(), 9);

    // Every control a person can reach is named for a screen reader, looked at while it shows:
    // an entry, box or list by the prompt or tab beside it, a button by its text or, showing an
    // icon, by its tip.
    const WindowDescription described = windowFromLayout(layouts::FichaEmpresas);
    // A control counts as reached when it has a name and takes a value, or is a button or a list.
    const auto reached = [](const ControlDescription& control) {
        return !control.name.empty() &&
               (takesValue(control.kind) || control.kind == ControlKind::Button ||
                control.kind == ControlKind::List);
    };
    std::set<std::string> named;
    for (int tab = 0; tab < sheet->count(); ++tab) {
        // After a tab is chosen, each control the layout places on it must exist and become
        // visible, unless the layout marks it hidden.
        sheet->setCurrentIndex(tab);
        const std::string tabName = sheet->widget(tab)->objectName().toStdString();
        SCOPED_TRACE(sheet->tabText(tab).toStdString());
        int shown = 0;
        for (const ControlDescription& control : described.controls) {
            QWidget* widget = form.findChild<QWidget*>(QString::fromStdString(control.name));
            if (control.parent == tabName) {
                ASSERT_NE(widget, nullptr) << control.name;
                EXPECT_TRUE(eventually([&] { return widget->isVisible() || control.hidden; }))
                    << control.name;
                // `shown` counts the visible controls on this tab, so the check after the loop
                // fails for any tab that shows none.
                shown += widget->isVisible() ? 1 : 0;
            }
            // Any visible reached control is checked, not only those on this tab. `named` collects
            // them across tabs, so a control seen on several tabs is recorded once.
            if (reached(control) && widget != nullptr && widget->isVisible()) {
                const QString name = spokenName(*widget);
                EXPECT_FALSE(name.isEmpty()) << control.name << " has no name";
                // A button with no text shows an icon, so its spoken name must equal its tip
                // exactly.
                if (control.kind == ControlKind::Button && control.text.empty()) {
                    EXPECT_EQ(name.toStdString(), control.tip) << control.name;
                }
                named.insert(control.name);
            }
        }
        EXPECT_GT(shown, 0);
    }
    // Every reached control not marked hidden must have been seen visible on at least one of the
    // nine tabs.
    for (const ControlDescription& control : described.controls) {
        EXPECT_TRUE(!reached(control) || control.hidden || named.contains(control.name))
            << control.name << " never showed";
    }
    auto* cancel = form.findChild<QAbstractButton*>("?Cancelar");
    ASSERT_NE(cancel, nullptr);
    // Nothing was typed, so Cancel closes the form. Waiting until no procedure runs ensures
    // `response` holds its final value before it is read.
    cancel->click();
    ASSERT_TRUE(eventually([] { return ui_activity::procedureCount() == 0; }));
    EXPECT_EQ(response.load(), Response::Cancelled);
}

}  // namespace
}  // namespace zev::testing
