// A password entry through the real Qt widgets: the screen hides what the person types, the
// window's variable gets the text itself, and a screen reader names the entry by its prompt.

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "runtime/core/bindings.h"
#include "runtime/core/record_layout.h"
#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/event.h"

// One Text field of 20, which the entry reaches through its use "NP:NUEVOPASS" and shows with the
// "@s20" picture.
#define ZEV_QT_PASSWORD_FIELDS(F) F(NUEVOPASS, Text, 20)
ZEV_DECLARE_RECORD(QtPasswordRecord, "NP", ZEV_QT_PASSWORD_FIELDS, ZEV_NO_MEMOS)

namespace zev::testing {
namespace {

using PasswordEntryTest = QtScreenTest;

WindowDescription passwordWindow() {
    WindowDescription window;
    window.title = "Window";
    window.procedure = "NuevoPassword";
    window.controls = {
        control("?PromptNueva", ControlKind::Prompt, "&Nueva Contraseña:"),
        control("?NP:NUEVOPASS", ControlKind::Entry, "", "NP:NUEVOPASS", "@s20"),
        control("?Aceptar", ControlKind::Button, "&Aceptar"),
    };
    // Index 1 is the entry; control() takes no password argument, so the flag is set on the built
    // list.
    window.controls[1].password = true;
    return window;
}

QLineEdit* shownEntry() {
    for (QWidget* top : shownTopLevels<QWidget>()) {
        if (top->windowTitle() == "Window") {
            // The entry is looked up by its control name, which the test expects as the widget's
            // object name.
            return top->findChild<QLineEdit*>("?NP:NUEVOPASS");
        }
    }
    return nullptr;
}

TEST_F(PasswordEntryTest, TheScreenHidesTheTypingAndTheVariableGetsTheText) {
    RecordBuffer<QtPasswordRecord> record;
    auto& procedure = newProcedure();
    // Runs on the procedure's thread before the window opens, so the entry's use "NP:NUEVOPASS"
    // finds this buffer.
    procedure.beforeOpen = [&] { Bindings::ofThisThread().bindRecord(record.ref()); };
    procedure.onEvent = [&](Window&, const Event& e) {
        if (e.code == kEventAccepted) {
            // Noted before the event is logged, so once the test sees the event, this note is
            // already there.
            procedure.note(record->NUEVOPASS.str());
        }
    };
    procedure.start(passwordWindow());
    // The window is built on the procedure's thread, so the widget shows up only some time after
    // start().
    ASSERT_TRUE(eventually([] { return shownEntry() != nullptr; }));
    QLineEdit& entry = *shownEntry();
    EXPECT_EQ(entry.echoMode(), QLineEdit::Password);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&entry);
    ASSERT_NE(spoken, nullptr);
    // The prompt's "&" marks its shortcut and is not part of the spoken name.
    EXPECT_EQ(spoken->text(QAccessible::Name), "Nueva Contraseña:");

    entry.setFocus();
    QTest::keyClicks(&entry, "s3creta");
    EXPECT_FALSE(entry.displayText().contains("s3creta"));
    // Seven characters typed, so seven mask characters are shown.
    EXPECT_EQ(entry.displayText().size(), 7);
    // Leaving the entry makes the window report it; the test then waits for the entry's name in
    // the log.
    QTest::keyClick(&entry, Qt::Key_Tab);
    ASSERT_TRUE(eventually([&] { return procedure.saw("1:?NP:NUEVOPASS"); }));
    EXPECT_EQ(procedure.notes().back(), "s3creta");
}

}  // namespace
}  // namespace zev::testing
