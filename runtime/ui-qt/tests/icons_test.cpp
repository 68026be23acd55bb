// Icons through the real Qt widgets: a list paints each cell's icon and a screen reader hears an
// icon-only cell by the icon's name; popup and menu items show theirs beside the text; a button
// with only an icon reads as its tip. Each icon is a file of one colour, so what is painted can be
// told apart.

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/event.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

// Icon files of one colour each, in a folder of the test's own.
class IconFiles {
public:
    // Two 16×16 PNG files of one colour each: red for "no" and blue for "total".
    IconFiles() {
        write("no.png", Qt::red);
        write("total.png", Qt::blue);
    }
    std::string notTotalled() const { return folder_.file("no.png"); }
    std::string totalled() const { return folder_.file("total.png"); }

private:
    void write(const std::string& name, Qt::GlobalColor color) const {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(color);
        // Saving fails the test at once if the folder cannot be written.
        EXPECT_TRUE(image.save(QString::fromStdString(folder_.file(name))));
    }

    // The files live as long as this object, so tests keep it alive while windows show the icons.
    TestFolder folder_;
};

// How many pixels of `area` of the painted image are `color`.
int paintedIn(const QImage& painted, const QRect& area, const QColor& color) {
    // Only exact colour matches count, so tinted or blended pixels are not included.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += painted.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

MenuItem withIcon(MenuItem item, std::string icon) {
    item.icon = std::move(icon);
    return item;
}

QTableView* shownList() {
    for (QWidget* top : shownTopLevels<QWidget>()) {
        if (top->windowTitle() == "Exportar") {
            // This returns null while the "Exportar" window is not shown yet, which eventually()
            // relies on.
            return top->findChild<QTableView*>("?SELECTED");
        }
    }
    return nullptr;
}

QMenu* shownPopup() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

using IconsTest = QtScreenTest;

TEST_F(IconsTest, AListPaintsItsCellsIconsAndThePopupItsItemsIcons) {
    const IconFiles icons;
    WindowDescription window;
    window.title = "Exportar";
    window.procedure = "$Export001";
    window.at = {0, 0, 160, 90};
    ControlDescription list = control("?SELECTED", ControlKind::List);
    // The first column is 14 units wide with no header and holds the icon; the second column takes
    // the rest.
    list.columns = {{"", 14, false}, {"Columnas Seleccionadas", 0, false}};
    list.at = {4, 4, 150, 60};
    window.controls = {list};
    bool totalled = false;
    const auto show = [&](Window& w) {
        ListPage page;
        // The last member lists each row's icons. RUT and Monto start red, and Notas has none.
        page.rows = {ListRow{{"", "RUT"}, std::nullopt, std::nullopt, {icons.notTotalled()}},
                     ListRow{{"", "Monto"},
                             std::nullopt,
                             std::nullopt,
                             {totalled ? icons.totalled() : icons.notTotalled()}},
                     ListRow{{"", "Notas"}, std::nullopt, std::nullopt, {}}};
        page.selected = 3;  // a selected row's icon is drawn tinted
        w.showList(w.control("?SELECTED"), std::move(page));
    };
    auto& chooser = newProcedure();
    chooser.onEvent = [&](Window& w, const Event& e) {
        if (e.code == kEventOpenWindow) {
            // Registering the context-menu key makes a right click on the list reach the procedure
            // as an alert key.
            w.addAlertKey(kKeyContextMenu);
            show(w);
        } else if (e.code == kEventAlertKey && e.key == kKeyContextMenu) {
            // askPopup returns the chosen item's number; 1 means Totalizar, which turns Monto's
            // icon blue.
            const int chosen = currentDesktop()->askPopup(
                {withIcon(menuItem("?Totalizar", "Totalizar", "", 1), icons.totalled()),
                 withIcon(menuItem("?Omitir", "Omitir", "", 2), icons.notTotalled())});
            if (chosen == 1) {
                totalled = true;
                show(w);
            }
        }
    };
    chooser.start(window);
    ASSERT_TRUE(eventually([] { return shownList() != nullptr; }));
    QTableView& view = *shownList();
    ASSERT_TRUE(eventually([&] { return view.model()->rowCount() == 3; }));
    const auto iconCell = [&](int row) { return view.visualRect(view.model()->index(row, 0)); };
    QImage painted = view.viewport()->grab().toImage();
    // A 16×16 icon has 256 pixels, and more than 40 red ones show the icon was painted in that
    // cell.
    EXPECT_GT(paintedIn(painted, iconCell(0), Qt::red), 40);
    EXPECT_GT(paintedIn(painted, iconCell(1), Qt::red), 40);
    EXPECT_EQ(paintedIn(painted, iconCell(2), Qt::red), 0);
    // An icon-only cell is heard by the file's name without its extension: "no" for no.png.
    EXPECT_EQ(view.model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), "no");
    EXPECT_EQ(view.model()->index(0, 1).data(Qt::AccessibleTextRole).toString(), "RUT");

    const QPoint at = iconCell(1).center();
    // This sends a context-menu event to row 1's icon cell, as a right click there would.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &menu);
    ASSERT_TRUE(eventually([] { return shownPopup() != nullptr; }));
    QMenu& popup = *shownPopup();
    const auto items = popup.actions();
    ASSERT_EQ(items.size(), 2);
    const QImage itemIcon = items[0]->icon().pixmap(16, 16).toImage();
    // The centre pixel of the item's icon identifies the file: blue is total.png.
    EXPECT_EQ(itemIcon.pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(items[1]->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    const QImage shownMenu = popup.grab().toImage();
    EXPECT_GT(paintedIn(shownMenu, popup.actionGeometry(items[0]), Qt::blue), 40);
    // Clicking the first item, Totalizar, makes askPopup return 1.
    QTest::mouseClick(&popup, Qt::LeftButton, Qt::NoModifier,
                      popup.actionGeometry(items[0]).center());

    // The list is repainted after the procedure's new page arrives, so the test waits for the
    // blue.
    ASSERT_TRUE(eventually(
        [&] { return paintedIn(view.viewport()->grab().toImage(), iconCell(1), Qt::blue) > 40; }));
    painted = view.viewport()->grab().toImage();
    EXPECT_EQ(paintedIn(painted, iconCell(1), Qt::red), 0);
    // Row 0 still uses no.png, so it stays red.
    EXPECT_GT(paintedIn(painted, iconCell(0), Qt::red), 40);
}

// A button showing only its icon is named by its tip for a screen reader; one with a caption by
// its caption.
TEST_F(IconsTest, AButtonShowingOnlyAnIconReadsAsItsTip) {
    WindowDescription window;
    window.title = "Botones";
    window.procedure = "Botones";
    window.at = {0, 0, 120, 40};
    ControlDescription icon = control("?Buscar", ControlKind::Button);
    icon.icon = "buscar.svg";
    icon.tip = "Buscar el giro";
    icon.at = {4, 4, 14, 12};
    ControlDescription captioned = control("?Aceptar", ControlKind::Button, "&Aceptar");
    captioned.tip = "Aceptar los datos";
    captioned.at = {24, 4, 50, 14};
    window.controls = {icon, captioned};
    newProcedure().start(window);
    QWidget* shown = nullptr;
    ASSERT_TRUE(eventually([&] {
        for (QWidget* top : shownTopLevels<QWidget>()) {
            shown = top->windowTitle() == "Botones" ? top : shown;
        }
        return shown != nullptr;
    }));
    const auto spoken = [&](const char* name) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(shown->findChild<QWidget*>(name));
        return accessible == nullptr ? QString() : accessible->text(QAccessible::Name);
    };
    // This button has no caption, so its tip is read as its name.
    EXPECT_EQ(spoken("?Buscar"), "Buscar el giro");
    // The captioned button reads as its caption without the & marker, not as its tip.
    EXPECT_EQ(spoken("?Aceptar"), "Aceptar");
}

TEST_F(IconsTest, TheFramesMenuItemsShowTheirIcons) {
    const IconFiles icons;
    WindowDescription frame = frameDescription();
    // The first item of the first menu, "&Nueva empresa", gets the blue icon.
    frame.menu[0].items[0].icon = icons.totalled();
    newProcedure().start(frame);
    ASSERT_TRUE(eventually([] { return shownFrame() != nullptr; }));
    QMenu* file = shownFrame()->menuBar()->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    const auto items = file->actions();
    EXPECT_EQ(items.at(0)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    // Item 3 is "&Salir", which has no icon in the description.
    EXPECT_TRUE(items.at(3)->icon().isNull());  // an item without one
}

}  // namespace
}  // namespace zev::testing
