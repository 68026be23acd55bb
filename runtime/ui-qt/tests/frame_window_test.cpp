// The main frame through the real Qt widgets: its menu, its toolbar on the active window inside
// and its close box, each reaching the right procedure.

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/event.h"

namespace zev::testing {
namespace {

using FrameTest = QtScreenTest;

// Buttons are numbered from 3001, so 3001 is action 0 and 3013 is action 12. The frame's first
// QToolBar is the one used.
QAction* toolbarButton(QMainWindow& frame, int button) {
    const auto actions = frame.findChild<QToolBar*>()->actions();
    return actions.at(button - 3001);
}

WindowDescription childDescription(std::string title) {
    WindowDescription child;
    child.title = std::move(title);
    // The procedure is named after the title, and subWindow() later finds the window by that
    // title.
    child.procedure = child.title;
    child.controls = {control("?Nombre", ControlKind::Entry),
                      control("?OK", ControlKind::Button, "OK")};
    return child;
}

TEST_F(FrameTest, MenuShowsItsItemsAndAChosenItemReachesTheFrameProcedure) {
    auto& frameProcedure = newProcedure();
    frameProcedure.onEvent = [](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            // The procedure disables ?Salir itself when the window opens, after the description
            // has been applied.
            window.setMenuItemDisabled(window.control("?Salir"), true);
        }
    };
    frameProcedure.start(frameDescription());
    ASSERT_TRUE(eventually([] { return shownFrame() != nullptr; }));
    QMainWindow& frame = *shownFrame();
    EXPECT_EQ(frame.windowTitle(), "Registro de Empresas");
    EXPECT_NE(frame.findChild<QMdiArea*>(), nullptr);

    const auto titles = frame.menuBar()->actions();
    // The order is checked because other tests reach the menus by position; the form test's edit
    // menu is index 2.
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles[0]->text(), "&Archivo");
    EXPECT_EQ(titles[1]->text(), "&Ventana");
    EXPECT_EQ(titles[2]->text(), "&Edición");
    const auto items = titles[0]->menu()->actions();
    struct Expected {
        const char* text;
        const char* tip;
        bool separator;
        bool enabled;
    };
    const std::vector<Expected> expected = {
        {"&Nueva empresa", "Agrega una empresa", false, true},
        {"", "", true, true},
        {"&Imprimir", "Imprime la ficha", false, false},  // disabled in the description
        {"&Salir", "Termina el programa", false, false},  // disabled by the procedure
    };
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.size()));
    // The disabling comes from the procedure's thread, so the checks wait for it to land before
    // comparing.
    ASSERT_TRUE(eventually([&] { return !items[3]->isEnabled(); }));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QAction& action = *items[static_cast<qsizetype>(i)];
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(action.isSeparator(), expected[i].separator);
        EXPECT_EQ(action.isEnabled(), expected[i].enabled);
        if (!expected[i].separator) {
            EXPECT_EQ(action.text(), expected[i].text);
            EXPECT_EQ(action.statusTip(), expected[i].tip);
            // The same tip text serves as both the status tip and the tool tip.
            EXPECT_EQ(action.toolTip(), expected[i].tip);
        }
    }

    items[0]->trigger();
    EXPECT_TRUE(eventually([&] { return frameProcedure.saw("1:2101"); }));
    // A standard action stays on the screen.
    titles[1]->menu()->actions().front()->trigger();
    // Choosing the same item again after the Ventana item shows the frame procedure still receives
    // menu choices: the count reaches 2.
    items[0]->trigger();
    ASSERT_TRUE(eventually([&] { return frameProcedure.count("1:2101") == 2; }));
    EXPECT_FALSE(frameProcedure.saw("1:2202"));
}

// A later window of the same procedure makes the earlier one wait; the frame's windows inside
// belong to other procedures, so an inert frame holds only its menu and toolbar.
TEST_F(FrameTest, InertWindowsWaitForTheLaterWindowOfTheirProcedure) {
    auto& frameProcedure = newProcedure();
    frameProcedure.onEvent = [](Window&, const Event& e) {
        // While the dialog is open, this handler keeps the frame procedure busy in its own accept
        // loop. That is the state which makes the frame inert.
        if (e.code == kEventAccepted && e.control == 2101) {
            WindowDescription dialog = childDescription("Nueva empresa");
            Window window(dialog);
            // The loop has no body; it only waits for the dialog's close event, and then the frame
            // procedure resumes.
            for (Event c = window.accept(); c.code != kEventCloseWindow; c = window.accept()) {
            }
        }
    };
    frameProcedure.start(frameDescription());
    ASSERT_TRUE(eventually([] { return shownFrame() != nullptr; }));
    QMainWindow& frame = *shownFrame();
    auto& companies = newProcedure();
    companies.start(childDescription("Empresas"));
    ASSERT_TRUE(eventually([] { return subWindow("Empresas") != nullptr; }));

    frame.menuBar()->actions().front()->menu()->actions().front()->trigger();
    ASSERT_TRUE(eventually([] { return subWindow("Nueva empresa") != nullptr; }));
    // The menu bar is disabled, but "Empresas" belongs to another procedure and stays usable.
    EXPECT_TRUE(eventually([&] { return !frame.menuBar()->isEnabled(); }));
    EXPECT_FALSE(frame.findChild<QToolBar*>()->isEnabled());
    EXPECT_TRUE(subWindow("Empresas")->isEnabled());
    EXPECT_TRUE(subWindow("Nueva empresa")->isEnabled());

    // Closing the dialog ends the loop, and the menu bar and toolbar come back.
    subWindow("Nueva empresa")->close();
    EXPECT_TRUE(eventually([&] { return frame.menuBar()->isEnabled(); }));
    EXPECT_TRUE(frame.findChild<QToolBar*>()->isEnabled());
    EXPECT_EQ(subWindow("Nueva empresa"), nullptr);
}

TEST_F(FrameTest, CloseBoxesAskTheProcedureWhichClosesTheWindow) {
    auto& frameProcedure = newProcedure();
    frameProcedure.start(frameDescription());
    ASSERT_TRUE(eventually([] { return shownFrame() != nullptr; }));
    auto& childProcedure = newProcedure();
    childProcedure.start(childDescription("Empresa"));
    ASSERT_TRUE(eventually([] { return subWindow("Empresa") != nullptr; }));

    // The close box does not close the window directly: the procedure hears "513", and only then
    // does the window go.
    subWindow("Empresa")->close();
    EXPECT_TRUE(eventually([&] { return childProcedure.saw("513"); }));
    EXPECT_TRUE(eventually([] { return subWindow("Empresa") == nullptr; }));
    ASSERT_NE(shownFrame(), nullptr);
    // The frame's own close box goes the same way, through its procedure.
    shownFrame()->close();
    EXPECT_TRUE(eventually([&] { return frameProcedure.saw("513"); }));
    EXPECT_TRUE(eventually([] { return shownFrame() == nullptr; }));
}

TEST_F(FrameTest, ToolbarActsOnTheActiveWindowAndShowsItsButtons) {
    auto& frameProcedure = newProcedure();
    frameProcedure.start(frameDescription());
    ASSERT_TRUE(eventually([] { return shownFrame() != nullptr; }));
    QMainWindow& frame = *shownFrame();
    // There are 13 buttons, numbered 3001 to 3013.
    ASSERT_EQ(frame.findChild<QToolBar*>()->actions().size(), 13);
    for (int button = 3001; button <= 3013; ++button) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(toolbarButton(frame, button)->icon().isNull());
        EXPECT_FALSE(toolbarButton(frame, button)->isEnabled());  // no window inside yet
    }
    EXPECT_EQ(toolbarButton(frame, 3011)->toolTip(), "Buscar");

    auto& companies = newProcedure();
    companies.onEvent = [](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            // The disabling applies to this window only; the toolbar shows it only while this
            // window is active.
            window.setToolbarButtonDisabled(3002, true);
        }
    };
    companies.start(childDescription("Empresas"));
    ASSERT_TRUE(eventually([] { return subWindow("Empresas") != nullptr; }));
    QAction* insert = toolbarButton(frame, 3001);
    QAction* change = toolbarButton(frame, 3002);
    // The buttons follow the active window: "Empresas" is active, so insert is enabled and change
    // is not.
    ASSERT_TRUE(eventually([&] { return insert->isEnabled() && !change->isEnabled(); }));
    insert->trigger();
    EXPECT_TRUE(eventually([&] { return companies.saw("1:3001"); }));
    change->trigger();  // disabled: nothing happens

    auto& people = newProcedure();
    people.start(childDescription("Personas"));
    ASSERT_TRUE(eventually([] { return subWindow("Personas") != nullptr; }));
    // "Personas" becomes active and never disabled 3002, so change is enabled again.
    EXPECT_TRUE(eventually([&] { return change->isEnabled(); }));
    // When "Personas" takes over, "Empresas" records a "517" and "Personas" a "518".
    EXPECT_TRUE(eventually([&] { return companies.saw("517") && people.saw("518"); }));
    change->trigger();
    EXPECT_TRUE(eventually([&] { return people.saw("1:3002"); }));

    auto* area = frame.findChild<QMdiArea*>();
    area->setActiveSubWindow(subWindow("Empresas"));
    EXPECT_TRUE(eventually([&] { return !change->isEnabled(); }));
    // Each activation records another "518" for the window that gets the focus: "Empresas" now has
    // two, one from its opening and one from now.
    EXPECT_TRUE(eventually([&] { return companies.count("518") == 2 && people.saw("517"); }));
    insert->trigger();
    EXPECT_TRUE(eventually([&] { return companies.count("1:3001") == 2; }));
    // A toolbar click reaches only the active window's procedure.
    EXPECT_EQ(people.count("1:3001"), 0u);
    EXPECT_FALSE(companies.saw("1:3002"));
}

}  // namespace
}  // namespace zev::testing
