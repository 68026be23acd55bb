// The BIM forms on the real Qt screen, offscreen: every control a person uses in them has a name
// a screen reader speaks (an entry the prompt before it, a box its caption, an icon button its
// tip), and every control lies inside the window as it opens.

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <atomic>

#include "bim/bim_procedures.h"
#include "dictionary/tables/bim.h"
#include "dictionary/tables/empresas.h"
#include "dictionary/thread_tables.h"
#include "framework/procedure_table.h"
#include "runtime/core/bindings.h"
#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

// The RUT that SetUp gives the BIM row and that the loop writes into each form's record.
constexpr const char* kRut = "211234560018";

// The window titled `title`, on its own (no frame in this test); null until it shows.
QWidget* shownWindow(const QString& title) {
    // Searches top-level widgets only. The forms in the loop share titles, so this relies on each
    // earlier form having closed, which the wait on the procedure count ensures.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title) {
            return widget;
        }
    }
    return nullptr;
}

QString spoken(QWidget& widget) {
    // The accessible name, which is the text a screen reader speaks for the widget.
    return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name);
}

bool usedByAPerson(const QWidget& widget) {
    // QAbstractButton also covers check boxes, radio buttons and tool buttons, so every box and
    // icon button is checked for a name.
    return qobject_cast<const QLineEdit*>(&widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(&widget) != nullptr ||
           qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(&widget) != nullptr;
}

class BimFormsScreenTest : public QtScreenTest {
protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        configuration.Init((folder.path() / "zev.INI").string());
        ThreadTables& tables = ThreadTables::setUp(errors, folder.path());
        // Each procedure thread gets its own tables, set up when it starts and torn down when it
        // ends, over the same test folder.
        setProcedureThreadHooks([this] { ThreadTables::setUp(errors, folder.path()); },
                                [] { ThreadTables::tearDown(); });
        registerBimProcedures(errors, configuration);
        // Inserts the company's BIM row so the change form has a row to load.
        FileManager& bim = tables.file("EmpresasBIM");
        ASSERT_EQ(bim.Open(), Level::Done);
        tables.record<EmpresasBIMRecord>("EmpresasBIM").RUT = kRut;
        ASSERT_EQ(bim.Insert(), Level::Done);
        bim.Close();
    }
    void TearDown() override {
        // Undoes SetUp: the screen, then the procedures, the thread hooks, the tables and the
        // configuration.
        QtScreenTest::TearDown();
        clearProcedures();
        setProcedureThreadHooks({}, {});
        ThreadTables::tearDown();
        configuration.Release();
    }

    TestFolder folder;
    ErrorManager errors{folder.path()};
    IniManager configuration;
};

TEST_F(BimFormsScreenTest, EveryControlOfEachFormHasANameAndLiesInsideTheWindow) {
    struct Form {
        const char* procedure;
        const char* table;  // its record's RUT is the company's when the form opens
        Request request;
        const char* title;
    };
    const Form forms[] = {
        {"FichaEmpresaBIM", "EmpresasBIM", Request::Change, "Cambia"},
        {"FichaRefTecBIM", "RefTecnicaBIM", Request::Insert, "Agrega"},
        {"FichaAntetecBIM", "AnteTecBIM", Request::Insert, "Agrega"},
        {"FichaCertificacionesBIM", "CertificacionBIM", Request::Insert, "Agrega"},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.procedure);
        // Atomic because the procedure thread writes it while this thread later reads it.
        std::atomic<Response> response = Response::None;
        ASSERT_TRUE(startProcedure("FichaEmpresas", 0, [&] {
            ThreadTables& tables = ThreadTables::current();
            FileManager& file = tables.file(form.table);
            file.Open();
            // Writing the RUT before the call primes an insert's record with the company's RUT, as
            // the company form does.
            const BoundField rut = *Bindings::ofThisThread().find(
                std::string(file.Buffer().layout().prefix()) + ":RUT");
            rut.write(Value::text(kRut));
            if (form.request == Request::Change) {
                file.Fetch(0);
            }
            // Blocks this procedure thread until the form ends; only then is the file closed.
            response = callProcedure(errors, form.procedure, form.request);
            file.Close();
        }));
        // Polls until the window shows, since the form opens on another thread.
        ASSERT_TRUE(eventually([&] { return shownWindow(form.title) != nullptr; }));
        QWidget& window = *shownWindow(form.title);
        auto* sheet = window.findChild<QTabWidget*>("?Hoja");
        ASSERT_NE(sheet, nullptr);
        int named = 0;
        for (int tab = 0; tab < sheet->count(); ++tab) {
            sheet->setCurrentIndex(tab);
            // Each tab is made current and awaited, because the visibility check below skips
            // controls on hidden tabs.
            ASSERT_TRUE(eventually([&] { return sheet->widget(tab)->isVisible(); }));
            for (QWidget* control : window.findChildren<QWidget*>()) {
                // Only controls whose names begin with '?' are checked.
                if (!control->objectName().startsWith('?') || !control->isVisible()) {
                    continue;
                }
                const std::string name = control->objectName().toStdString();
                // The control's rectangle, in window coordinates, must lie wholly inside the
                // window's own.
                const QRect at(control->mapTo(&window, QPoint()), control->size());
                EXPECT_TRUE(window.rect().contains(at)) << name;
                // Controls whose names begin with "?Hoja" are not required to have a spoken name.
                if (usedByAPerson(*control) && !control->objectName().startsWith("?Hoja")) {
                    EXPECT_FALSE(spoken(*control).isEmpty()) << name;
                    ++named;
                }
            }
        }
        // The count runs over every tab's pass, so a control visible on several tabs is counted
        // once per pass.
        EXPECT_GE(named, 8);
        auto* cancel = window.findChild<QAbstractButton*>("?Cancelar");
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Waits until no procedure runs, so the next form's search cannot find this window.
        ASSERT_TRUE(eventually([] { return ui_activity::procedureCount() == 0; }));
        EXPECT_EQ(response.load(), Response::Cancelled);
    }
}

}  // namespace
}  // namespace zev::testing
