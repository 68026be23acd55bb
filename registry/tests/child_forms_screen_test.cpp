// The financial statement and bank account forms on the real Qt screen, run by name as the
// company form runs them for a works supplier: a loss typed shows in parentheses, the mandatory
// fields are grey, and every control a person uses has a name a screen reader speaks.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <atomic>

#include "common/common_procedures.h"
#include "dictionary/tables/cuentas_bancarias.h"
#include "dictionary/tables/informacion_financiera.h"
#include "dictionary/thread_tables.h"
#include "framework/ini_manager.h"
#include "framework/procedure_table.h"
#include "registry/registry_procedures.h"
#include "runtime/core/bindings.h"
#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

constexpr const char* kRut = "211234560018";

// The window titled `title`, on its own (no frame in this test); null until it shows.
QWidget* shownWindow(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title) {
            return widget;
        }
    }
    return nullptr;
}

// What a screen reader speaks for the widget.
QString spokenName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible == nullptr ? QString() : accessible->text(QAccessible::Name);
}

QColor background(const QWidget& widget) {
    return widget.palette().color(QPalette::Base);
}

class ChildFormsScreenTest : public QtScreenTest {
protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        ThreadTables::setUp(errors, folder.path());
        setProcedureThreadHooks([this] { ThreadTables::setUp(errors, folder.path()); },
                                [] { ThreadTables::tearDown(); });
        configuration.Init((folder.path() / "zev.INI").string());
        registerCommonProcedures(errors);
        registerRegistryProcedures(errors, configuration);
    }
    void TearDown() override {
        QtScreenTest::TearDown();
        clearProcedures();
        setProcedureThreadHooks({}, {});
        ThreadTables::tearDown();
    }

    // Runs `form` to add a record of the company, for a works supplier, on a thread standing for
    // the company form's; `prime` fills the record's RUT there.
    void openNew(const char* form, void (*prime)()) {
        ASSERT_TRUE(startProcedure("FichaEmpresas", 0, [this, form, prime] {
            Bindings::ofThisThread().find("G:PROVEEDOROBRA")->write(Value::number(1));
            prime();
            response = callProcedure(errors, form, Request::Insert);
        }));
    }

    // Every entry, text and button of `window` has a name a screen reader speaks.
    static void expectSpokenNames(QWidget& window) {
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            const bool named = qobject_cast<QLineEdit*>(widget) != nullptr ||
                               qobject_cast<QPlainTextEdit*>(widget) != nullptr ||
                               qobject_cast<QPushButton*>(widget) != nullptr;
            if (named && widget->objectName().startsWith('?')) {
                EXPECT_FALSE(spokenName(widget).isEmpty()) << widget->objectName().toStdString();
            }
        }
    }

    TestFolder folder;
    ErrorManager errors{folder.path()};
    IniManager configuration;
    std::atomic<Response> response = Response::None;
};

TEST_F(ChildFormsScreenTest, TheStatementFormShowsALossInParenthesesAndNamesItsControls) {
    openNew("FichaInformacionFinanciera", [] {
        clearRecord(ThreadTables::current().buffer("InformacionFinanciera"));
        ThreadTables::current().record<InformacionFinancieraRecord>("InformacionFinanciera").RUT =
            kRut;
    });
    ASSERT_TRUE(eventually([] { return shownWindow("Agregar") != nullptr; }));
    QWidget& window = *shownWindow("Agregar");
    auto* result = window.findChild<QLineEdit*>("?INF:RESULTADO");
    ASSERT_NE(result, nullptr);
    result->setFocus();
    QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);  // over the zero shown
    QTest::keyClicks(result, "-1234.5");
    QTest::keyClick(result, Qt::Key_Tab);
    EXPECT_TRUE(eventually([&] { return result->text().trimmed() == "(1,234.50)"; }))
        << result->text().toStdString();
    auto* accountant = window.findChild<QLineEdit*>("?INF:CONTADORFIRMANTE");
    ASSERT_NE(accountant, nullptr);
    EXPECT_EQ(background(*accountant), QColor(199, 199, 199));
    auto* remarks = window.findChild<QPlainTextEdit*>("?INF:OBSERVACIONES");
    ASSERT_NE(remarks, nullptr);
    EXPECT_NE(background(*remarks), QColor(199, 199, 199));
    EXPECT_EQ(spokenName(accountant), "Contador Firmante:");
    EXPECT_EQ(spokenName(window.findChild<QPushButton*>("?BotonBalance")),
              "Adjuntar el anexo del balance");
    expectSpokenNames(window);

    QTest::mouseClick(window.findChild<QPushButton*>("?Cancelar"), Qt::LeftButton);
    // The loss typed is a change: the person confirms giving it up.
    ASSERT_TRUE(eventually([] { return !shownTopLevels<QMessageBox>().isEmpty(); }));
    QAbstractButton* yes = shownTopLevels<QMessageBox>().front()->button(QMessageBox::Yes);
    ASSERT_NE(yes, nullptr);
    QTest::mouseClick(yes, Qt::LeftButton);
    ASSERT_TRUE(eventually([] { return ui_activity::procedureCount() == 0; }));
    EXPECT_EQ(response.load(), Response::Cancelled);
}

TEST_F(ChildFormsScreenTest, TheBankAccountFormShowsItsTabAndNamesItsControls) {
    openNew("FichaCuentasBancarias", [] {
        clearRecord(ThreadTables::current().buffer("CuentasBancarias"));
        ThreadTables::current().record<CuentasBancariasRecord>("CuentasBancarias").RUT = kRut;
    });
    ASSERT_TRUE(eventually([] { return shownWindow("Cuentas Bancarias") != nullptr; }));
    QWidget& window = *shownWindow("Cuentas Bancarias");
    auto* sheet = window.findChild<QTabWidget*>("?Hoja");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->tabText(0), "Datos de la Cuenta Bancaria");
    auto* branch = window.findChild<QLineEdit*>("?CUE:SUCURSAL");
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(background(*branch), QColor(199, 199, 199));
    EXPECT_EQ(spokenName(branch), "Sucursal:");
    EXPECT_EQ(spokenName(window.findChild<QPushButton*>("?BuscarBanco")), "Buscar el banco");
    expectSpokenNames(window);

    QTest::mouseClick(window.findChild<QPushButton*>("?Cancelar"), Qt::LeftButton);
    ASSERT_TRUE(eventually([] { return ui_activity::procedureCount() == 0; }));
    EXPECT_EQ(response.load(), Response::Cancelled);
}

}  // namespace
}  // namespace zev::testing
