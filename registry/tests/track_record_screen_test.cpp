// The track-record form and its complexity window on the real Qt screen: what a screen reader
// says for each control a person uses, and the extensions' tab following "Existió Ampliación".

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/delivered_data.h"
#include "dictionary/tables/antecedentes_tecnicos.h"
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

// The window titled `title`, on its own (no frame in this test); null until it shows.
QWidget* shownWindow(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title) {
            return widget;
        }
    }
    return nullptr;
}

QString spoken(QObject& widget) {
    return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name);
}

// The text of the label a screen reader reads for an entry.
QString labelOf(QWidget& entry) {
    const auto labels =
        QAccessible::queryAccessibleInterface(&entry)->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
}

// Every control of `window` a person types into, ticks, chooses or presses, with what a screen
// reader says for it ("" when it says nothing).
std::vector<std::pair<std::string, QString>> spokenControls(QWidget& window) {
    std::vector<std::pair<std::string, QString>> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const std::string name = widget->objectName().toStdString();
        if (!widget->objectName().startsWith('?')) {
            continue;  // the inner parts Qt adds
        }
        if (qobject_cast<QLineEdit*>(widget) != nullptr) {
            controls.emplace_back(name, labelOf(*widget));
        } else if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
            controls.emplace_back(name, spoken(*widget));
        } else if (auto* option = qobject_cast<QGroupBox*>(widget)) {
            controls.emplace_back(name, option->title());
        }
    }
    return controls;
}

// A person's click on a box or radio: on its mark, since its text may end before its middle.
void tick(QWidget& window, const char* name) {
    auto* box = window.findChild<QAbstractButton*>(name);
    ASSERT_NE(box, nullptr) << name;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

class TrackRecordScreenTest : public QtScreenTest {
protected:
    IniManager configuration;  // the program's zev.INI, where the forms find the attachment folder

    void SetUp() override {
        QtScreenTest::SetUp();
        ThreadTables& tables = ThreadTables::setUp(errors, folder.path());
        ASSERT_EQ(loadDeliveredData(tables, ZEV_SOURCE_DIR "/data", folder.path()).problem, "");
        setProcedureThreadHooks([this] { ThreadTables::setUp(errors, folder.path()); },
                                [] { ThreadTables::tearDown(); });
        configuration.Init((folder.path() / "zev.INI").string());
        registerRegistryProcedures(errors, configuration);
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

TEST_F(TrackRecordScreenTest, EveryControlIsSpokenAndTheExtensionsTabFollowsItsOption) {
    ASSERT_TRUE(startProcedure("FichaEmpresas", 0, [this] {
        Bindings::ofThisThread().find("G:PROVEEDOROBRA")->write(Value::number(1));
        auto& tables = ThreadTables::current();
        clearRecord(tables.buffer("AntecedentesTecnicos"));
        tables.record<AntecedentesTecnicosRecord>("AntecedentesTecnicos").RUT = "211234560018";
        callProcedure(errors, "FichaAntecedentesTecnicos", Request::Insert);
        Bindings::ofThisThread().find("G:PROVEEDOROBRA")->write(Value::number(0));
    }));
    ASSERT_TRUE(eventually([] { return shownWindow("Agregar") != nullptr; }));
    QWidget& form = *shownWindow("Agregar");
    const auto controls = spokenControls(form);
    EXPECT_GT(controls.size(), 60u);
    for (const auto& [name, said] : controls) {
        EXPECT_FALSE(said.isEmpty()) << name;
    }
    const std::map<std::string, QString> some = {
        {"?ANT:NUMEROOBRA", "Numero Obra:"},
        {"?ANT:DENOMINACION", "Denominacion:"},
        {"?ANT:FECHARECEPCION", "Fecha Recepcion:"},
        {"?ANT:MONTOAMPLIACION", "Monto:"},
        {"?ANT:CONTRATISTAPRINCIPAL", "Contratista Principal:"},
        {"?ANT:PLAZOADICIONALA2", "Plazo Adicional :"},
        {"?ANT:OBRANUEVA", "Obra Nueva"},
        {"?ANT:ESTADO", "Estado"},
        {"?ANT:CARACTECNICAS", "Características Técnicas"},
        {"?Generar", "Generar"},
        {"?AyudaAntecedentes", "Ayuda de los antecedentes técnicos"},
        {"?AyudaAmpliaciones", "Ayuda de las ampliaciones"},
        {"?Aceptar", "Aceptar"},
    };
    for (const auto& [name, said] : controls) {
        if (const auto expected = some.find(name); expected != some.end()) {
            EXPECT_EQ(said, expected->second) << name;
        }
    }

    auto* sheet = form.findChild<QTabWidget*>("?Hoja");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(eventually([&] { return !sheet->isTabVisible(1); }));
    tick(form, "?AmpliacionSi");
    EXPECT_TRUE(eventually([&] { return sheet->isTabVisible(1); }));

    auto* generate = form.findChild<QAbstractButton*>("?Generar");
    ASSERT_NE(generate, nullptr);
    QTest::mouseClick(generate, Qt::LeftButton);
    ASSERT_TRUE(eventually([] { return shownWindow("Complejidades") != nullptr; }));
    QWidget& complexity = *shownWindow("Complejidades");
    const auto choices = spokenControls(complexity);
    EXPECT_EQ(choices.size(), 16u);  // the program and its nine radios, three boxes, two buttons
    for (const auto& [name, said] : choices) {
        EXPECT_FALSE(said.isEmpty()) << name;
    }
    tick(complexity, "?ProgramaLaboratorios");
    tick(complexity, "?L:ELECTRICA");
    QTest::mouseClick(complexity.findChild<QAbstractButton*>("?Aceptar"), Qt::LeftButton);
    auto* code = form.findChild<QLineEdit*>("?ANT:COMPLEJIDAD");
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(eventually([&] { return code->text() == "B010"; })) << code->text().toStdString();

    // Cancelled with changes: the question, answered yes, gives them up.
    QTest::mouseClick(form.findChild<QAbstractButton*>("?Cancelar"), Qt::LeftButton);
    ASSERT_TRUE(eventually([] { return !shownTopLevels<QMessageBox>().isEmpty(); }));
    QTest::mouseClick(shownTopLevels<QMessageBox>().front()->button(QMessageBox::Yes),
                      Qt::LeftButton);
    EXPECT_TRUE(eventually([] { return ui_activity::procedureCount() == 0; }));
}

}  // namespace
}  // namespace zev::testing
