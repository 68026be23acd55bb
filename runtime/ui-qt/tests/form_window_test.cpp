// A window of controls inside the frame, driven through the real Qt widgets as a person drives
// it: what is typed reaches the bound record and the window's events, what the window sets shows
// and is never reported back.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/core/bindings.h"
#include "runtime/core/record_layout.h"
#include "runtime/ui-qt/dialog_units.h"
#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/event.h"

// Five fields of the record the form binds, each given as name, type and size; the controls'
// "EMP:" bindings and the procedure's notes refer to them by these names.
#define ZEV_FORM_TEST_FIELDS(F) \
    F(NOMBRE, Text, 30)         \
    F(MONTO, Real, 8)           \
    F(ACTIVA, Byte, 1)          \
    F(TIPO, Text, 1)            \
    F(REGION, Text, 20)
// The "EMP" label is the prefix the controls use in bindings such as "EMP:NOMBRE", so a control
// bound to EMP:MONTO reads and writes the MONTO field of this record.
ZEV_DECLARE_RECORD(FormTestRecord, "EMP", ZEV_FORM_TEST_FIELDS, ZEV_NO_MEMOS)

namespace zev::testing {
namespace {

// highlighted() and plain() compare a control's Base palette colour with this exact value: a
// focused control must show it and a plain one must not.
const QColor kFocusColor(202, 233, 253);

// Later lines tweak controls by index, so this order matters: 6 and 7 are the two radios and 8 is
// the drop list. Inserting a control earlier in the list shifts those indexes and breaks the
// setup.
WindowDescription companyForm() {
    WindowDescription form;
    form.title = "Empresa";
    form.procedure = "Empresa";
    form.controls = {
        control("?PromptNombre", ControlKind::Prompt, "&Nombre:"),
        control("?EMP:NOMBRE", ControlKind::Entry, "", "EMP:NOMBRE", "@s30"),
        control("?PromptMonto", ControlKind::Prompt, "&Monto:"),
        control("?EMP:MONTO", ControlKind::Entry, "", "EMP:MONTO", "@n12.2"),
        control("?EMP:ACTIVA", ControlKind::Check, "Activa", "EMP:ACTIVA"),
        control("?EMP:TIPO", ControlKind::Option, "Tipo", "EMP:TIPO"),
        control("?Sociedad", ControlKind::Radio, "Sociedad"),
        control("?Persona", ControlKind::Radio, "Persona"),
        control("?EMP:REGION", ControlKind::DropList, "", "EMP:REGION"),
        control("?Notas", ControlKind::Text),
        control("?Aceptar", ControlKind::Button, "&Aceptar"),
    };
    // Both radios belong to the ?EMP:TIPO option, so choosing one writes its value into TIPO.
    // Clicking ?Persona is why the choices test expects TIPO=P.
    form.controls[6].parent = form.controls[7].parent = "?EMP:TIPO";
    form.controls[6].value = "S";
    form.controls[7].value = "P";
    // The order of choices matters: from "Centro", one Key_Down lands on "Sur" in the choices
    // test.
    form.controls[8].choices = {"Norte", "Centro", "Sur"};
    return form;
}

// Two decimals make notes compare as plain text: 1234.5 becomes "1234.50" and 0 becomes "0.00".
std::string amount(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Bold on light blue, with the highlight's frame around it.
bool highlighted(const QWidget& control) {
    // The frame is a separate sibling widget named "focusMarker". It counts only if it is visible
    // and its geometry wholly contains the control's geometry; both rectangles are in the parent's
    // coordinates.
    const auto markers = control.parentWidget()->findChildren<QWidget*>("focusMarker");
    const bool framed = std::any_of(markers.begin(), markers.end(), [&](const QWidget* marker) {
        return marker->isVisible() && marker->geometry().contains(control.geometry());
    });
    // All three marks must hold together: the frame, a bold font and a Base colour equal to
    // kFocusColor.
    return framed && control.font().bold() &&
           control.palette().color(QPalette::Base) == kFocusColor;
}

// Key by key, letters outside ASCII too.
void typeText(QWidget& widget, const QString& text) {
    // Each QChar goes out as its own key event with Qt::Key_unknown and the letter as its text.
    // Letters such as ñ and í have no key code of their own, yet they still arrive as typed text
    // this way.
    for (const QChar letter : text) {
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(letter),
                            Qt::NoModifier);
    }
}

// Where a person clicks a check box or a radio: on its box, not in the empty room after its text.
void clickOnItsBox(QWidget& button) {
    // The point is 6 pixels in from the left at half height, where the box is drawn. QTest's
    // default click point is the widget's centre, which on a wide control falls in the empty room
    // after the text.
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button.height() / 2));
}

// Unlike highlighted(), this ignores the frame marker and looks only at the font and the colour.
bool plain(const QWidget& control) {
    return !control.font().bold() && control.palette().color(QPalette::Base) != kFocusColor;
}

// Every test's form runs in the `company` procedure against this fixture's `record`. A test can
// preset record fields before openCompany(), and it can add behaviour through `onEvent`.
class FormTest : public QtScreenTest {
protected:
    // Opens the frame and the company form on their own threads; the form's procedure notes
    // each accepted field's value as its thread sees it in the record.
    QMdiSubWindow& openCompany(WindowDescription form = companyForm()) {
        // The frame has to be shown first, because the form opens inside it as a sub-window that
        // subWindow() finds by title.
        newProcedure().start(frameDescription());
        EXPECT_TRUE(eventually([] { return shownFrame() != nullptr; }));
        // Binding on the company procedure's own thread, before its window opens, makes the
        // controls' EMP fields resolve to this fixture's buffer there.
        company.beforeOpen = [this] { Bindings::ofThisThread().bindRecord(record.ref()); };
        company.onEvent = [this](Window& window, const Event& e) {
            // For an accepted event, the note captures all five fields. For example, after 1234.5
            // is typed into MONTO it reads "NOMBRE= MONTO=1234.50 ACTIVA=0 TIPO= REGION=".
            if (e.code == kEventAccepted) {
                company.note("NOMBRE=" + record->NOMBRE.str() + " MONTO=" + amount(record->MONTO) +
                             " ACTIVA=" + std::to_string(record->ACTIVA) +
                             " TIPO=" + record->TIPO.str() + " REGION=" + record->REGION.str());
            }
            // The test's own handler runs after the note, so a record change it makes shows up
            // only in later notes.
            if (onEvent) {
                onEvent(window, e);
            }
        };
        company.start(std::move(form));
        EXPECT_TRUE(eventually([] { return subWindow("Empresa") != nullptr; }));
        // QTest's keys reach the focused widget of the active window. Until the frame is active,
        // focus and highlight checks would not see typed input.
        shownFrame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shownFrame()));
        return *subWindow("Empresa");
    }
    template <typename Widget>
    Widget& find(const char* name) {
        // The search looks only inside the "Empresa" sub-window, by object name, which is the
        // control's name such as "?EMP:NOMBRE". It therefore works only after openCompany().
        auto* widget = subWindow("Empresa")->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    std::string lastNote() const {
        const auto notes = company.notes();
        // With no notes yet, this returns an empty string, which never equals an expected note.
        return notes.empty() ? std::string() : notes.back();
    }

    // Fields set here before openCompany(), like REGION = "Centro", are what the window shows when
    // it opens.
    RecordBuffer<FormTestRecord> record;
    // This is created as the fixture is constructed, so it exists before openCompany() hooks its
    // callbacks onto it.
    WindowProcedure& company = newProcedure();
    std::function<void(Window&, const Event&)> onEvent;
};

TEST_F(FormTest, TypedEntryWritesItsFieldOnLeavingAndTheWindowSeesSelectedThenAccepted) {
    openCompany();
    auto& name = find<QLineEdit>("?EMP:NOMBRE");
    auto& money = find<QLineEdit>("?EMP:MONTO");
    EXPECT_TRUE(eventually([&] { return highlighted(name); }));  // the first control's focus

    QTest::mouseClick(&money, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return highlighted(money) && plain(name); }));
    // MONTO starts at 0. The @n12.2 picture shows it right-aligned in 12 characters: eight spaces,
    // then "0.00".
    EXPECT_EQ(money.text(), "        0.00");
    // Selecting everything first makes the typed digits replace the shown "0.00" rather than be
    // inserted into it.
    money.selectAll();
    QTest::keyClicks(&money, "1234.5");
    // Tab leaves the entry, and leaving is the moment the typed value is written to the field.
    QTest::keyClick(&money, Qt::Key_Tab);

    ASSERT_TRUE(eventually([&] { return company.saw("1:?EMP:MONTO"); }));
    // The picture reformats the value: 1234.5 is shown as "    1,234.50", 12 characters with a
    // thousands separator.
    EXPECT_TRUE(eventually([&] { return money.text() == "    1,234.50"; }));
    EXPECT_EQ(lastNote(), "NOMBRE= MONTO=1234.50 ACTIVA=0 TIPO= REGION=");
    const auto events = company.events();
    // std::find returns end() for a missing entry. If "257" never appeared, `selected` would be
    // end() and the EXPECT_LT below fails; if neither appeared, the two are equal and it fails
    // too.
    const auto selected = std::find(events.begin(), events.end(), "257:?EMP:MONTO");
    const auto accepted = std::find(events.begin(), events.end(), "1:?EMP:MONTO");
    EXPECT_LT(selected, accepted);
    // Once the focus has left, the entry loses the bold and the blue.
    EXPECT_TRUE(eventually([&] { return plain(money); }));
}

TEST_F(FormTest, EnterSendsTheValueThenTheWindowMovesTheFocusOn) {
    openCompany();
    auto& name = find<QLineEdit>("?EMP:NOMBRE");
    auto& money = find<QLineEdit>("?EMP:MONTO");
    QTest::mouseClick(&name, Qt::LeftButton);
    // typeText is used because "Peña y Cía" holds letters outside ASCII.
    typeText(name, "Peña y Cía");
    // QLineEdit does not move the focus on Return by itself, so the move checked below comes from
    // the window.
    QTest::keyClick(&name, Qt::Key_Return);

    ASSERT_TRUE(eventually([&] { return company.saw("1:?EMP:NOMBRE"); }));
    EXPECT_EQ(lastNote(), "NOMBRE=Peña y Cía MONTO=0.00 ACTIVA=0 TIPO= REGION=");
    // The focus skips the prompt ?PromptMonto and lands on the next entry.
    EXPECT_TRUE(eventually([&] { return QApplication::focusWidget() == &money; }));
    EXPECT_TRUE(eventually([&] { return highlighted(money) && plain(name); }));
}

TEST_F(FormTest, ChoicesAreSentTheMomentTheyAreMade) {
    // This is set before the window opens, so the drop list starts on "Centro".
    record->REGION = "Centro";
    openCompany();
    struct Case {
        const char* control;
        std::function<void()> choose;
        const char* event;
        const char* note;
    };
    // The cases run in order and their effects accumulate: ACTIVA=1 stays in later notes, and so
    // does TIPO=P after the second case.
    const std::vector<Case> cases = {
        {"?EMP:ACTIVA", [&] { clickOnItsBox(find<QCheckBox>("?EMP:ACTIVA")); }, "1:?EMP:ACTIVA",
         "NOMBRE= MONTO=0.00 ACTIVA=1 TIPO= REGION=Centro"},
        {"?Persona", [&] { clickOnItsBox(find<QRadioButton>("?Persona")); }, "1:?EMP:TIPO",
         "NOMBRE= MONTO=0.00 ACTIVA=1 TIPO=P REGION=Centro"},
        {"?EMP:REGION",
         [&] {
             auto& region = find<QComboBox>("?EMP:REGION");
             region.setFocus();
             // One Down from "Centro" selects "Sur". No Enter and no leaving the control is needed
             // for the value to be sent.
             QTest::keyClick(&region, Qt::Key_Down);
         },
         "1:?EMP:REGION", "NOMBRE= MONTO=0.00 ACTIVA=1 TIPO=P REGION=Sur"},
    };
    // Waiting for "Centro" to show first ensures Down starts from the record's value and not from
    // the list's first item.
    EXPECT_TRUE(
        eventually([&] { return find<QComboBox>("?EMP:REGION").currentText() == "Centro"; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        c.choose();
        EXPECT_TRUE(eventually([&] { return company.saw(c.event); }));
        EXPECT_EQ(lastNote(), c.note);
    }
}

TEST_F(FormTest, WhatTheWindowShowsIsNeverSentBackAsTyped) {
    // On the button, the procedure changes NOMBRE and redisplays it, then changes a prompt's text,
    // hides ?Notas, disables REGION, makes MONTO read-only and replaces REGION's choices.
    onEvent = [this](Window& window, const Event& e) {
        if (e.code == kEventAccepted && e.control == window.control("?Aceptar")) {
            record->NOMBRE = "Cambiado";
            // display() pushes the record into the controls, so the name entry shows "Cambiado".
            window.display();
            window.setText(window.control("?PromptNombre"), "&Razón social:");
            window.setHidden(window.control("?Notas"), true);
            window.setDisabled(window.control("?EMP:REGION"), true);
            window.setReadOnly(window.control("?EMP:MONTO"), true);
            window.setChoices(window.control("?EMP:REGION"), {"Este", "Oeste"});
        }
    };
    openCompany();
    auto& name = find<QLineEdit>("?EMP:NOMBRE");
    QTest::mouseClick(&find<QPushButton>("?Aceptar"), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return name.text() == "Cambiado"; }));
    EXPECT_TRUE(company.saw("1:?Aceptar"));
    auto& region = find<QComboBox>("?EMP:REGION");
    EXPECT_TRUE(eventually([&] { return !region.isEnabled(); }));
    EXPECT_EQ(find<QLabel>("?PromptNombre").text(), "&Razón social:");
    EXPECT_TRUE(find<QPlainTextEdit>("?Notas").isHidden());
    EXPECT_TRUE(find<QLineEdit>("?EMP:MONTO").isReadOnly());
    // The choices are replaced rather than added to, so there are 2 items and not 5.
    EXPECT_EQ(region.count(), 2);
    EXPECT_EQ(region.itemText(1), "Oeste");

    // Clicking the name and then MONTO passes through the name entry. It is selected once ("257"),
    // but its "Cambiado" was set by the window, not typed, so leaving it raises no accepted entry.
    QTest::mouseClick(&name, Qt::LeftButton);
    QTest::mouseClick(&find<QLineEdit>("?EMP:MONTO"), Qt::LeftButton);
    // MONTO is read-only yet still takes the focus, and its selection serves as the sign that the
    // name entry has already been left.
    ASSERT_TRUE(eventually([&] { return company.count("257:?EMP:MONTO") == 1; }));
    EXPECT_EQ(company.count("1:?EMP:NOMBRE"), 0u);
    EXPECT_EQ(company.count("257:?EMP:NOMBRE"), 1u);
}

TEST_F(FormTest, KeysReachTheWindowWithTheFocusedControl) {
    onEvent = [](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            // F1 is registered as an alert key when the window opens, so pressing it later reaches
            // the procedure.
            window.addAlertKey(kKeyF1);
        }
    };
    openCompany();
    auto& name = find<QLineEdit>("?EMP:NOMBRE");
    QTest::mouseClick(&name, Qt::LeftButton);
    QTest::keyClick(&name, Qt::Key_F1);
    EXPECT_TRUE(eventually([&] { return company.saw("15:?EMP:NOMBRE"); }));  // an alert key
    QTest::keyClick(&name, Qt::Key_Escape);
    EXPECT_TRUE(eventually([&] { return company.saw("513"); }));  // closes the window
    EXPECT_TRUE(eventually([] { return subWindow("Empresa") == nullptr; }));
}

TEST_F(FormTest, TheEditMenuCutsAndPastesInTheFocusedEntry) {
    // This is set before opening, so the entry shows "ACME" once the window displays the record.
    record->NOMBRE = "ACME";
    openCompany();
    auto& name = find<QLineEdit>("?EMP:NOMBRE");
    ASSERT_TRUE(eventually([&] { return name.text() == "ACME"; }));
    QTest::mouseClick(&name, Qt::LeftButton);
    name.selectAll();
    // The menu bar's third title is &Edición (the frame test checks this order). Its items are
    // reached by position here, so reordering them breaks this test.
    const auto edit = shownFrame()->menuBar()->actions().at(2)->menu()->actions();
    edit.at(0)->trigger();  // Cortar
    // Cut empties the selected entry and leaves "ACME" on the clipboard.
    EXPECT_EQ(name.text(), "");
    edit.at(2)->trigger();  // Pegar
    // Pasting leaves the clipboard as it was, so two pastes give "ACME" + "ACME".
    edit.at(2)->trigger();
    EXPECT_EQ(name.text(), "ACMEACME");
    // Leaving the entry sends the menu-edited text exactly as if it had been typed.
    QTest::keyClick(&name, Qt::Key_Tab);
    EXPECT_TRUE(eventually([&] { return company.saw("1:?EMP:NOMBRE"); }));
    EXPECT_EQ(lastNote(), "NOMBRE=ACMEACME MONTO=0.00 ACTIVA=0 TIPO= REGION=");
}

TEST_F(FormTest, PositionsAreDialogUnitsOfTheWindowWhateverHoldsTheControl) {
    WindowDescription form;
    form.title = "Empresa";
    form.procedure = "Empresa";
    form.controls = {
        control("?Grupo", ControlKind::Group, "Datos"),
        control("?EMP:NOMBRE", ControlKind::Entry, "", "EMP:NOMBRE", "@s30"),
        control("?Hoja", ControlKind::Sheet),
        control("?General", ControlKind::Tab, "General"),
        control("?EMP:MONTO", ControlKind::Entry, "", "EMP:MONTO", "@n12.2"),
        control("?Otros", ControlKind::Tab, "Otros"),
        control("?EMP:REGION", ControlKind::Entry, "", "EMP:REGION"),
    };
    form.controls[0].at = {4, 4, 160, 40};
    // Though the entry sits inside the group, 40,18 is measured from the window's body, not from
    // the group's corner at 4,4.
    form.controls[1].at = {40, 18, 100, 12};
    form.controls[1].parent = "?Grupo";
    form.controls[2].at = {4, 50, 200, 80};
    // Tabs carry no position of their own; they become the sheet's pages, and their controls'
    // positions are still in window terms.
    form.controls[3].parent = form.controls[5].parent = "?Hoja";
    form.controls[4].at = {30, 80, 60, 12};
    form.controls[4].parent = "?General";
    form.controls[6].at = {30, 96, 90, 12};
    form.controls[6].parent = "?Otros";
    openCompany(form);
    // Positions are measured from the scroll area's inner widget, the body that holds the
    // controls.
    QWidget& body = *subWindow("Empresa")->findChild<QScrollArea*>()->widget();
    // Dialog units scale with the font, so they are converted with the body's own font, as the
    // window does.
    const DialogUnits units(body.font());
    auto& sheet = find<QTabWidget>("?Hoja");
    EXPECT_EQ(sheet.count(), 2);
    EXPECT_EQ(sheet.tabText(1), "Otros");
    // Indexes 3 and 5 are the tabs, which have no position to check.
    for (const std::size_t index : {0u, 1u, 2u, 4u, 6u}) {
        const ControlDescription& described = form.controls[index];
        SCOPED_TRACE(described.name);
        // Index 6 sits on the second tab, so that page is brought to the front before its control
        // is measured.
        if (index == 6) {
            sheet.setCurrentIndex(1);
        }
        QWidget& widget = find<QWidget>(described.name.c_str());
        const QRect expected = units.pixels(described.at);
        EXPECT_TRUE(eventually(
            [&] { return QRect(widget.mapTo(&body, QPoint()), widget.size()) == expected; }));
    }
    EXPECT_NE(find<QWidget>("?EMP:MONTO").parentWidget(), &body);  // on its tab's page
}

TEST_F(FormTest, AChosenTabReachesTheProcedureAndAListReadsAsItsTab) {
    WindowDescription form;
    form.title = "Empresa";
    form.procedure = "Empresa";
    form.controls = {
        control("?EMP:NOMBRE", ControlKind::Entry, "", "EMP:NOMBRE", "@s30"),
        control("?Hoja", ControlKind::Sheet),
        control("?General", ControlKind::Tab, "General"),
        control("?EMP:MONTO", ControlKind::Entry, "", "EMP:MONTO", "@n12.2"),
        control("?Cuentas", ControlKind::Tab, "&Cuentas Bancarias"),
        control("?Lista", ControlKind::List),
        control("?Aceptar", ControlKind::Button, "&Aceptar"),
    };
    form.controls[0].at = {4, 4, 100, 12};
    form.controls[1].at = {4, 20, 200, 80};
    form.controls[2].parent = form.controls[4].parent = "?Hoja";
    form.controls[3].at = {30, 40, 60, 12};
    form.controls[3].parent = "?General";
    form.controls[5].at = {10, 36, 180, 50};
    form.controls[5].parent = "?Cuentas";
    form.controls[5].columns = {{"Banco", 0, false}};
    form.controls[6].at = {4, 104, 50, 14};
    onEvent = [this](Window& window, const Event& e) {
        // For each tab change on the sheet, the procedure notes which tab is now chosen, by its
        // control name.
        if (e.code == kEventNewSelection && e.control == window.control("?Hoja")) {
            company.note("tab=" + window.describe(window.chosenTab(e.control))->name);
        }
        if (e.code == kEventAccepted && e.control == window.control("?Aceptar")) {
            // MONTO sits on "General". By now "Cuentas" is in front, so General is out of view.
            window.select(window.control("?EMP:MONTO"));  // on the tab out of view
        }
    };
    openCompany(form);
    auto& sheet = find<QTabWidget>("?Hoja");
    // The list's accessible name comes from its tab's text without the & marker: "&Cuentas
    // Bancarias" reads "Cuentas Bancarias".
    EXPECT_EQ(find<QTableView>("?Lista").accessibleName(), "Cuentas Bancarias");

    QTest::mouseClick(sheet.tabBar(), Qt::LeftButton, Qt::NoModifier,
                      sheet.tabBar()->tabRect(1).center());
    ASSERT_TRUE(eventually([&] { return company.saw("2:?Hoja"); }));
    EXPECT_EQ(lastNote(), "tab=?Cuentas");
    EXPECT_EQ(sheet.currentIndex(), 1);

    // The procedure gives the focus to a control on the other tab: the tab comes to the front.
    QTest::mouseClick(&find<QPushButton>("?Aceptar"), Qt::LeftButton);
    // Selecting MONTO brings "General" to the front, and the procedure hears this as another tab
    // change.
    ASSERT_TRUE(eventually([&] { return lastNote() == "tab=?General"; }));
    EXPECT_TRUE(eventually([&] {
        return sheet.currentIndex() == 0 &&
               QApplication::focusWidget() == &find<QLineEdit>("?EMP:MONTO");
    }));
    // There is one tab change from the click and one from the procedure's select(); no more are
    // raised.
    EXPECT_EQ(company.count("2:?Hoja"), 2u);
}

TEST_F(FormTest, AControlTheProcedureMovesGoesWhereToldAndTheWindowScrollsToIt) {
    WindowDescription form;
    form.title = "Empresa";
    form.procedure = "Empresa";
    form.controls = {
        control("?Grupo", ControlKind::Group, "Datos"),
        control("?EMP:NOMBRE", ControlKind::Entry, "", "EMP:NOMBRE", "@s30"),
        control("?EMP:MONTO", ControlKind::Entry, "", "EMP:MONTO", "@n12.2"),
        control("?Aceptar", ControlKind::Button, "&Aceptar"),
    };
    form.controls[0].at = {4, 4, 160, 40};
    form.controls[1].at = {40, 18, 100, 12};
    form.controls[1].parent = "?Grupo";
    form.controls[2].at = {10, 60, 60, 12};
    form.controls[3].at = {10, 80, 50, 14};
    struct Move {
        const char* control;
        Rect to;
    };
    // The moves are applied in this order inside one accepted event.
    const std::vector<Move> moves = {
        {"?EMP:MONTO", {120, 300, 80, 14}},  // beyond the window's inside
        {"?Grupo", {4, 150, 170, 50}},
        {"?EMP:NOMBRE", {30, 164, 90, 12}},  // still in its group
    };
    // `moves` is captured by reference; it stays alive for the whole test, which outlives every
    // event.
    onEvent = [&moves](Window& window, const Event& e) {
        if (e.code == kEventAccepted && e.control == window.control("?Aceptar")) {
            for (const Move& move : moves) {
                window.setGeometry(window.control(move.control), move.to);
            }
        }
    };
    openCompany(form);
    QWidget& body = *subWindow("Empresa")->findChild<QScrollArea*>()->widget();
    const DialogUnits units(body.font());
    QTest::mouseClick(&find<QPushButton>("?Aceptar"), Qt::LeftButton);
    for (const Move& move : moves) {
        SCOPED_TRACE(move.control);
        QWidget& widget = find<QWidget>(move.control);
        const QRect expected = units.pixels(move.to);
        EXPECT_TRUE(eventually(
            [&] { return QRect(widget.mapTo(&body, QPoint()), widget.size()) == expected; }));
        // The body's minimum size must grow to hold each moved control, such as MONTO pushed down
        // to 300. This gives the scroll area room to reach it.
        EXPECT_TRUE(QRect(QPoint(), body.minimumSize()).contains(expected));
    }
}

// The contrast of two colours as screen-reading guidelines measure it: 1 for the same, 21 for
// black on white.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            // This converts a 0..1 sRGB channel to linear light; small values are scaled linearly,
            // larger ones through the 2.4 power curve.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        // The weights reflect how bright red, green and blue look, so green counts most.
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The result is the same in either argument order. Black on white gives (1 + 0.05) / (0 +
    // 0.05) = 21. Black on the test's grey of 199 gives about (0.571 + 0.05) / 0.05 ≈ 12.4.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The darkest pixel of what `widget` paints in the part of it `area` covers.
QColor darkest(QWidget& widget, const QRect& area) {
    const QImage painted = widget.grab().toImage();
    // Starting from white, any darker pixel replaces it. An area lying wholly past the image's
    // edge leaves white.
    QColor found = Qt::white;
    // The loop stops at the image's width and height even when the area reaches further.
    for (int y = area.top(); y <= area.bottom() && y < painted.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < painted.width(); ++x) {
            const QColor pixel = painted.pixelColor(x, y);
            if (pixel.lightness() < found.lightness()) {
                found = pixel;
            }
        }
    }
    return found;
}

// A form looked at disables its boxes and options; on the mandatory fields' grey, their texts
// must still read: a person looks at the record to read what was chosen.
TEST_F(FormTest, ADisabledBoxOrOptionOnAColouredBackgroundKeepsItsTextReadable) {
    const QColor grey(199, 199, 199);
    WindowDescription form = companyForm();
    for (auto& control : form.controls) {
        // ?EMP:TIPO is the option group holding the two radios, so the radios sit on its grey.
        if (control.name == "?EMP:ACTIVA" || control.name == "?EMP:TIPO") {
            // The background is set to the same grey that is later measured against.
            control.background = Rgb{199, 199, 199};
            control.disabled = true;
        }
    }
    openCompany(form);
    QCheckBox& box = find<QCheckBox>("?EMP:ACTIVA");
    QGroupBox& option = find<QGroupBox>("?EMP:TIPO");
    QRadioButton& radio = find<QRadioButton>("?Sociedad");
    ASSERT_TRUE(eventually(
        [&] { return !box.isEnabled() && !option.isEnabled() && box.autoFillBackground(); }));
    const auto text = [](QWidget& widget) {  // past the box or the radio's mark
        // The text is taken to start one box width, about the widget's height, plus 4 pixels from
        // the left.
        return QRect(widget.height() + 4, 0, widget.width(), widget.height());
    };
    // The text must be at least 4.5 times as bright as the grey, or the grey as bright as it.
    EXPECT_GE(contrast(darkest(box, text(box)), grey), 4.5);
    EXPECT_GE(contrast(darkest(radio, text(radio)), grey), 4.5);
    // The option's title lies between its top edge and the first radio.
    const QRect title(0, 0, option.width(), radio.y());  // the option's title, above its radios
    EXPECT_GE(contrast(darkest(option, title), grey), 4.5);
}

}  // namespace
}  // namespace zev::testing
