// A list control through the real Qt widgets: it shows the pages of rows its procedure sends,
// with their columns, colours and selected row; the user's clicks and keys reach the window,
// which owns the selection and asks the procedure for more rows past the ones shown.

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "runtime/ui-qt/dialog_units.h"
#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/event.h"

namespace zev::testing {
namespace {

const Rgb kOverdue{255, 214, 214};
const Rgb kOverdueText{150, 0, 0};

ListRow client(const char* code, const char* name) {
    return ListRow{{code, name}, std::nullopt, std::nullopt, {}};
}

ListPage page(std::vector<ListRow> rows, int selected) {
    return ListPage{std::move(rows), selected};
}

// Three of the five clients, the second selected, the third overdue.
ListPage firstPage() {
    ListRow overdue = client("3", "Carla");
    overdue.background = kOverdue;
    overdue.foreground = kOverdueText;
    return page({client("1", "Ana"), client("2", "Beto"), overdue}, 2);
}

WindowDescription clientsWindow() {
    WindowDescription window;
    window.title = "Clientes";
    window.procedure = "Clientes";
    ControlDescription list = control("?Lista", ControlKind::List);
    list.at = {4, 20, 200, 60};
    list.columns = {{"Código", 30, true}, {"Nombre", 0, false}};
    window.controls = {control("?Buscar", ControlKind::Button, "&Buscar"), list,
                       control("?Aceptar", ControlKind::Button, "&Aceptar"),
                       control("?Filtro", ControlKind::Entry)};
    window.controls[0].at = {4, 4, 50, 14};
    window.controls[2].at = {4, 84, 50, 14};
    window.controls[3].at = {60, 84, 80, 12};
    return window;
}

QColor qtColor(const Rgb& color) {
    return {color.red, color.green, color.blue};
}

// The selected row as a person sees it (1-based, 0 for none).
int shownSelection(const QTableView& view) {
    const auto rows = view.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() + 1 : 0;
}

std::vector<std::string> shownNames(const QTableView& view) {
    std::vector<std::string> names;
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        names.push_back(view.model()->index(row, 1).data().toString().toStdString());
    }
    return names;
}

QPoint centreOfRow(const QTableView& view, int row) {
    return view.visualRect(view.model()->index(row - 1, 1)).center();
}

class ListTest : public QtScreenTest {
protected:
    // Opens the frame and the clients window; the window's procedure shows the first page as it
    // opens, notes the window's selection on each new selection and runs the test's handler.
    QTableView& openClients() {
        newProcedure().start(frameDescription());
        EXPECT_TRUE(eventually([] { return shownFrame() != nullptr; }));
        clients.onEvent = [this](Window& window, const Event& e) {
            const int list = window.control("?Lista");
            if (e.code == kEventOpenWindow) {
                window.showList(list, firstPage());
            }
            if (e.code == kEventNewSelection) {
                clients.note("selected=" + std::to_string(window.selectedRow(list)));
            }
            if (onEvent) {
                onEvent(window, e);
            }
        };
        clients.start(clientsWindow());
        EXPECT_TRUE(eventually([] { return subWindow("Clientes") != nullptr; }));
        shownFrame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shownFrame()));
        auto* view = subWindow("Clientes")->findChild<QTableView*>("?Lista");
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(eventually([&] { return view->model()->rowCount() == 3; }));
        return *view;
    }
    // Gives the list the focus as a person tabbing into it would, once the window knows.
    void focus(QTableView& view) {
        view.setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(eventually([&] { return clients.saw("257:?Lista"); }));
    }
    std::string lastNote() const {
        const auto notes = clients.notes();
        return notes.empty() ? std::string() : notes.back();
    }

    WindowProcedure& clients = newProcedure();
    std::function<void(Window&, const Event&)> onEvent;
};

TEST_F(ListTest, ShowsThePagesColumnsCellsColoursAndSelectedRow) {
    QTableView& view = openClients();
    const QAbstractItemModel& model = *view.model();
    EXPECT_TRUE(view.horizontalHeader()->isVisible());
    EXPECT_FALSE(view.verticalHeader()->isVisible());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Nombre");
    const std::vector<std::pair<const char*, const char*>> cells = {
        {"1", "Ana"}, {"2", "Beto"}, {"3", "Carla"}};
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.index(row, 0).data().toString(), cells[std::size_t(row)].first);
        EXPECT_EQ(model.index(row, 1).data().toString(), cells[std::size_t(row)].second);
    }
    const auto alignment = [&](int column) {
        return Qt::Alignment(model.index(0, column).data(Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(0), Qt::AlignRight);
    EXPECT_EQ(alignment(1), Qt::AlignLeft);
    EXPECT_EQ(shownSelection(view), 2);
    EXPECT_EQ(view.currentIndex().row(), 1);

    // Only the overdue row has colours of its own, and they are what the list paints.
    EXPECT_FALSE(model.index(0, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.index(0, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.index(2, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
              qtColor(kOverdueText));
    const QRect overdue = view.visualRect(model.index(2, 1));
    const QImage painted = view.viewport()->grab().toImage();
    EXPECT_EQ(painted.pixelColor(overdue.right() - 2, overdue.center().y()), qtColor(kOverdue));

    // Described widths in dialog units; the column without one takes the room left.
    const DialogUnits units(view.font());
    EXPECT_EQ(view.columnWidth(0), units.x(30));
    EXPECT_EQ(view.columnWidth(0) + view.columnWidth(1), view.viewport()->width());
    EXPECT_EQ(view.rowHeight(0), units.y(10));

    focus(view);  // a point the procedure passes after the page it showed
    EXPECT_EQ(clients.count("2:?Lista"), 0u) << "showing a page chose a row";
}

TEST_F(ListTest, ClickingARowChoosesItForTheWindow) {
    QTableView& view = openClients();
    // Dragging on to another row chooses nothing more.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOfRow(view, 3));
    QTest::mouseMove(view.viewport(), centreOfRow(view, 1));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOfRow(view, 1));
    EXPECT_EQ(shownSelection(view), 3);
    ASSERT_TRUE(eventually([&] { return clients.saw("2:?Lista"); }));
    EXPECT_EQ(lastNote(), "selected=3");
    EXPECT_EQ(shownSelection(view), 3);
    EXPECT_EQ(clients.count("2:?Lista"), 1u);
    const auto events = clients.events();
    EXPECT_LT(std::find(events.begin(), events.end(), "257:?Lista"),
              std::find(events.begin(), events.end(), "2:?Lista"));
}

TEST_F(ListTest, KeysGoToTheWindowWhichMovesTheSelectionOrAsksForMoreRows) {
    QTableView& view = openClients();
    focus(view);
    struct Step {
        Qt::Key key;
        const char* event;
        int selected;  // as the window then shows it
    };
    const Step steps[] = {
        {Qt::Key_Home, "7:?Lista", 2},   {Qt::Key_End, "8:?Lista", 2},
        {Qt::Key_PageUp, "5:?Lista", 2}, {Qt::Key_PageDown, "6:?Lista", 2},
        {Qt::Key_Down, "2:?Lista", 3},   {Qt::Key_Down, "4:?Lista", 3},
        {Qt::Key_Up, "2:?Lista", 2},     {Qt::Key_Return, "1:?Lista", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.event);
        const int before = shownSelection(view);
        const std::size_t seen = clients.events().size();
        QTest::keyClick(&view, step.key);
        EXPECT_EQ(shownSelection(view), before) << "the list moved by itself";
        ASSERT_TRUE(eventually([&] { return clients.events().size() > seen; }));
        EXPECT_EQ(clients.events().back(), step.event);
        EXPECT_TRUE(eventually([&] { return shownSelection(view) == step.selected; }));
    }
    EXPECT_EQ(lastNote(), "selected=2");

    QTest::keyClick(&view, Qt::Key_1);  // no search for the row whose code starts with it
    EXPECT_EQ(shownSelection(view), 2);
    EXPECT_EQ(view.currentIndex().row(), 1);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_TRUE(eventually([&] { return clients.saw("257:?Aceptar"); }));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "?Aceptar");
}

// What a locator and the list's popup need: typed characters, Backspace and the menu (key or
// right button) reach the window as its alert keys.
TEST_F(ListTest, TypedCharactersBackspaceAndTheMenuReachTheWindow) {
    onEvent = [this](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            for (const int key : {kKeyCharacter + 'a', kKeyCharacter + 0xF1 /* ñ */,
                                  int{kKeyBackspace}, int{kKeyContextMenu}}) {
                window.addAlertKey(key);
            }
        }
        if (e.code == kEventAlertKey) {  // characters as their codes
            clients.note("key=" +
                         std::to_string(e.key >= kKeyCharacter ? e.key - kKeyCharacter : e.key));
        }
    };
    QTableView& view = openClients();
    focus(view);
    QTest::keyClick(&view, Qt::Key_A);
    EXPECT_TRUE(eventually([&] { return lastNote() == "key=97"; }));
    QKeyEvent enye(QEvent::KeyPress, Qt::Key_Ntilde, Qt::NoModifier, QString::fromUtf8("ñ"));
    QApplication::sendEvent(&view, &enye);
    EXPECT_TRUE(eventually([&] { return lastNote() == "key=241"; }));
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_TRUE(eventually([&] { return lastNote() == "key=8"; }));
    const QPoint at = centreOfRow(view, 1);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &menu);
    EXPECT_TRUE(eventually([&] { return lastNote() == "key=93"; }));
    EXPECT_EQ(shownSelection(view), 2);  // none of them moved the selection
}

// Insert, Delete, Ctrl+Enter and Shift+Enter are the list's own: they reach the window from the
// list and edit the text of an entry. Ctrl+' is the ditto key wherever the focus is. A character
// typed on the list is no key, even where its code is one ('.' and Delete).
TEST_F(ListTest, AListsKeysComeFromTheListAndTheDittoKeyFromAnyControl) {
    onEvent = [this](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            for (const int key : {int{kKeyInsert}, int{kKeyDelete}, int{kKeyCtrlEnter},
                                  int{kKeyShiftEnter}, int{kKeyDitto}, kKeyCharacter + '.'}) {
                window.addAlertKey(key);
            }
        }
        if (e.code == kEventAlertKey) {
            clients.note(window.describe(e.control)->name + "/" + std::to_string(e.key));
        }
    };
    QTableView& view = openClients();
    focus(view);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Step steps[] = {
        {Qt::Key_Insert, Qt::NoModifier, kKeyInsert},
        {Qt::Key_Delete, Qt::NoModifier, kKeyDelete},
        {Qt::Key_Return, Qt::ControlModifier, kKeyCtrlEnter},
        {Qt::Key_Return, Qt::ShiftModifier, kKeyShiftEnter},
        {Qt::Key_Apostrophe, Qt::ControlModifier, kKeyDitto},
        {Qt::Key_Period, Qt::NoModifier, kKeyCharacter + '.'},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        QTest::keyClick(&view, step.key, step.modifiers);
        EXPECT_TRUE(
            eventually([&] { return lastNote() == "?Lista/" + std::to_string(step.code); }));
    }
    EXPECT_EQ(shownSelection(view), 2);

    auto& entry = *subWindow("Clientes")->findChild<QLineEdit*>("?Filtro");
    QTest::mouseClick(&entry, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return clients.saw("257:?Filtro"); }));
    QTest::keyClicks(&entry, "abc");
    QTest::keyClick(&entry, Qt::Key_Home);
    QTest::keyClick(&entry, Qt::Key_Delete);
    QTest::keyClick(&entry, Qt::Key_Insert);
    QTest::keyClick(&entry, Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_TRUE(eventually([&] { return lastNote() == "?Filtro/584"; }));
    const auto notes = clients.notes();
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [](const std::string& note) { return note.rfind("?Filtro", 0) == 0; }),
              1);
    EXPECT_EQ(entry.text(), "bc");
}

TEST_F(ListTest, DoubleClickAcceptsTheListAfterTheProcedureRepaintedTheChosenRow) {
    // The procedure marks the chosen row, which reaches the list between the two clicks.
    onEvent = [](Window& window, const Event& e) {
        if (e.code == kEventNewSelection) {
            ListPage marked = window.list(e.control);
            marked.rows[std::size_t(marked.selected - 1)].background = kOverdue;
            window.showList(e.control, marked);
        }
    };
    QTableView& view = openClients();
    const QPoint ana = centreOfRow(view, 1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, ana);
    ASSERT_TRUE(eventually([&] {
        return view.model()->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color() ==
               qtColor(kOverdue);
    }));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, ana);
    EXPECT_TRUE(eventually([&] { return clients.saw("1:?Lista"); }));
    EXPECT_EQ(lastNote(), "selected=1");
    EXPECT_TRUE(view.findChildren<QLineEdit*>().isEmpty()) << "a cell opened an editor";
}

TEST_F(ListTest, ThePagesTheProcedureLoadsWhileScrollingReplaceTheRows) {
    ListRow elena = client("5", "Elena");
    elena.foreground = kOverdueText;
    const ListPage slid =
        page({client("2", "Beto"), client("3", "Carla"), client("4", "Diego")}, 3);
    const ListPage last = page({client("4", "Diego"), elena}, 2);
    onEvent = [slid, last](Window& window, const Event& e) {
        if (e.code == kEventScrollDown) {
            window.showList(e.control, slid);
        } else if (e.code == kEventScrollBottom) {
            window.showList(e.control, last);
        }
    };
    QTableView& view = openClients();
    const int codeWidth = view.columnWidth(0);
    focus(view);
    QTest::keyClick(&view, Qt::Key_Down);  // onto the last row shown
    ASSERT_TRUE(eventually([&] { return shownSelection(view) == 3; }));
    struct Step {
        Qt::Key key;
        std::vector<std::string> names;
        int selected;
    };
    const Step steps[] = {
        {Qt::Key_Down, {"Beto", "Carla", "Diego"}, 3},
        {Qt::Key_End, {"Diego", "Elena"}, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.names.back());
        QTest::keyClick(&view, step.key);
        EXPECT_TRUE(eventually([&] { return shownNames(view) == step.names; }));
        EXPECT_EQ(shownSelection(view), step.selected);
    }
    EXPECT_FALSE(view.model()->index(0, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(view.model()->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
              qtColor(kOverdueText));
    EXPECT_EQ(view.columnWidth(0), codeWidth);

    QTest::keyClick(&view, Qt::Key_Return);  // after whatever the pages shown gave the window
    ASSERT_TRUE(eventually([&] { return clients.saw("1:?Lista"); }));
    EXPECT_EQ(clients.count("2:?Lista"), 1u) << "showing a page chose a row";
}

}  // namespace
}  // namespace zev::testing
