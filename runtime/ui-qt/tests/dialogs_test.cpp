// Message boxes, file dialogs and popup menus asked from procedure threads: shown by the GUI
// thread, answered by a person there, and the answer back on the procedure's thread.

#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

using DialogTest = QtScreenTest;

// What a procedure thread got back from a call that waits for the user.
template <typename T>
class Answer {
public:
    void set(T value) {
        // The procedure thread writes while the test polls through eventually, so both sides lock.
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    std::optional<T> get() const {
        std::lock_guard lock(mutex_);
        // A copy, empty until set: an empty answer means the procedure is still waiting.
        return value_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<T> value_;
};

QMessageBox* shownMessageBox() {
    // The first shown box, or null when none shows; eventually() polls it until the box appears or
    // goes.
    const auto boxes = shownTopLevels<QMessageBox>();
    return boxes.isEmpty() ? nullptr : boxes.front();
}

QStringList captions(const QMessageBox& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.buttons()) {
        texts.append(button->text());
    }
    // Sorted so the comparison does not depend on the order Qt lays the buttons out in.
    texts.sort();
    return texts;
}

TEST_F(DialogTest, AMessageBoxShowsTheRequestAndThePressedButtonIsTheAnswer) {
    struct Case {
        MessageIcon icon;
        unsigned buttons;
        unsigned defaultButton;
        QMessageBox::Icon shownIcon;
        QStringList captions;  // sorted
        const char* press;
        unsigned answer;
    };
    // Each case gives the request's icon and button bits, the icon and sorted captions the box
    // must show, the caption to press, and the bit the procedure must get back. The ampersands are
    // the captions' mnemonics as Qt keeps them in the text.
    const std::vector<Case> cases = {
        {MessageIcon::Question,
         kButtonYes | kButtonNo,
         kButtonYes,
         QMessageBox::Question,
         {"&No", "&Yes"},
         "&No",
         kButtonNo},
        {MessageIcon::Error,
         kButtonAbort | kButtonRetry | kButtonIgnore,
         kButtonRetry,
         QMessageBox::Critical,
         {"&Abort", "&Ignore", "&Retry"},
         "&Ignore",
         kButtonIgnore},
        {MessageIcon::Warning,
         kButtonOk | kButtonCancel,
         kButtonCancel,
         QMessageBox::Warning,
         {"&Cancel", "O&k"},
         "O&k",
         kButtonOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        MessageRequest request;
        request.title = "Empresas";
        request.text = "¿Desea grabar los cambios?\nLa ficha quedará como está.";
        request.icon = c.icon;
        request.buttons = c.buttons;
        request.defaultButton = c.defaultButton;
        // Shared with the procedure's lambda, so it lives on whichever thread finishes last.
        auto answer = std::make_shared<Answer<unsigned>>();
        // showMessage blocks the procedure thread until the person answers; the test thread stays
        // free to drive the box.
        ASSERT_TRUE(startProcedure("Pregunta", 0,
                                   [request, answer] { answer->set(showMessage(request)); }));
        // The GUI thread shows the box some time after the procedure asks, so the test polls for
        // it.
        ASSERT_TRUE(eventually([] { return shownMessageBox() != nullptr; }));
        QMessageBox& box = *shownMessageBox();
        EXPECT_EQ(box.windowTitle(), "Empresas");
        EXPECT_EQ(box.text(), QString::fromStdString(request.text));
        EXPECT_EQ(box.icon(), c.shownIcon);
        EXPECT_EQ(captions(box), c.captions);
        EXPECT_EQ(box.defaultButton()->text(), buttonCaption(c.defaultButton));
        EXPECT_FALSE(answer->get());  // the procedure waits for the person
        for (QAbstractButton* button : box.buttons()) {
            // Only the button whose caption matches is clicked.
            if (button->text() == c.press) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        ASSERT_TRUE(eventually([&] { return answer->get().has_value(); }));
        EXPECT_EQ(*answer->get(), c.answer);
        // Each case waits for its box to go, or the next case's shownMessageBox could find it.
        EXPECT_TRUE(eventually([] { return shownMessageBox() == nullptr; }));
    }
}

TEST_F(DialogTest, AFileDialogStartsWhereAskedAndAnswersTheChosenFileOrNothing) {
    const TestFolder folder;
    folder.write("logo.png", "x");
    // The same request runs twice: once accepted, once cancelled.
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        FileDialogRequest request;
        request.title = "Logo de la empresa";
        request.folder = folder.path().string();
        request.file = "logo.png";
        request.filters = {{"Imágenes", "*.png;*.jpg"}, {"Todos", "*.*"}};
        auto answer = std::make_shared<Answer<std::optional<std::string>>>();
        ASSERT_TRUE(startProcedure("Archivo", 0, [request, answer] {
            answer->set(currentDesktop()->askFileName(request));
        }));
        ASSERT_TRUE(eventually([] { return !shownTopLevels<QFileDialog>().isEmpty(); }));
        QFileDialog& dialog = *shownTopLevels<QFileDialog>().front();
        EXPECT_EQ(dialog.windowTitle(), "Logo de la empresa");
        // The folder is TestFolder's path, so it is compared with the dialog's absolute directory.
        EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(request.folder));
        EXPECT_EQ(dialog.nameFilters(), QStringList({"Imágenes (*.png;*.jpg)", "Todos (*.*)"}));
        // request.save is left false, so the dialog opens files.
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        // accept() and reject() are virtual, so calling them through QDialog still reaches the
        // file dialog's own handling.
        QDialog& asDialog = dialog;  // as its Open and Cancel buttons do
        if (accept) {
            asDialog.accept();
        } else {
            asDialog.reject();
        }
        ASSERT_TRUE(eventually([&] { return answer->get().has_value(); }));
        const std::optional<std::string> chosen = *answer->get();
        if (accept) {
            // Accepted, the answer is the preselected file's full path in the folder.
            EXPECT_EQ(chosen, folder.file("logo.png"));
        } else {
            EXPECT_EQ(chosen, std::nullopt);
        }
    }
}

// A message box still waiting when the desktop shuts down: the procedure is released with the
// request's default button.
TEST_F(DialogTest, AWaitingProcedureCountsAsWaitingForTheUserAndShutDownReleasesIt) {
    MessageRequest request;
    request.buttons = kButtonYes | kButtonNo;
    request.defaultButton = kButtonNo;
    auto answer = std::make_shared<Answer<unsigned>>();
    ASSERT_TRUE(
        startProcedure("Espera", 0, [request, answer] { answer->set(showMessage(request)); }));
    ASSERT_TRUE(eventually([] { return shownMessageBox() != nullptr; }));
    // A procedure waiting on the person still lets the activity settle.
    EXPECT_TRUE(ui_activity::waitUntilSettled(std::chrono::seconds(20)));
    EXPECT_TRUE(desktop->shutDown(std::chrono::seconds(20)));
    // The procedure was released with kButtonNo, the default button, though nobody pressed it.
    EXPECT_EQ(answer->get(), std::optional<unsigned>(kButtonNo));
}

std::vector<MenuItem> companyPopup() {
    // The fourth argument is the number the popup answers when the item is chosen, as the cases
    // below check with 41, 51 and 52.
    MenuItem erase = menuItem("?Borrar", "&Borrar", "Borra la empresa", 43);
    // A disabled item is shown but cannot be chosen; clicking it answers nothing.
    erase.disabled = true;
    return {
        menuItem("?Copiar", "&Copiar ficha", "Copia la ficha", 41),
        menuItem(
            "?Exportar", "&Exportar", "Guarda la ficha en otro formato", 42,
            {menuItem("?Planilla", "A &planilla", "", 51), menuItem("?Texto", "A &texto", "", 52)}),
        menuSeparator(),
        erase,
    };
}

// Starts a procedure that asks for the popup; the returned Answer stays empty until the popup
// closes.
std::shared_ptr<Answer<int>> askPopupFromAProcedure(const std::vector<MenuItem>& items) {
    auto answer = std::make_shared<Answer<int>>();
    EXPECT_TRUE(startProcedure(
        "Menu", 0, [items, answer] { answer->set(currentDesktop()->askPopup(items)); }));
    return answer;
}

// The popup menu that takes the keys: a submenu once it is open.
QMenu* shownPopup() {
    // Null while no popup is open.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction& itemOf(const QMenu& menu, const QString& text) {
    const auto actions = menu.actions();
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [&](const QAction* action) { return action->text() == text; });
    EXPECT_NE(found, actions.end()) << text.toStdString();
    return **found;
}

void clickItem(QMenu& menu, const QString& text) {
    // Clicks at the centre of the item's rectangle inside the menu.
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier,
                      menu.actionGeometry(&itemOf(menu, text)).center());
}

TEST_F(DialogTest, APopupMenuShowsItsItemsAtTheMouseWhileTheProcedureWaits) {
    const QPoint mouse(240, 180);
    // The cursor is placed first so that the popup, which opens at the mouse, has a known
    // position.
    QCursor::setPos(mouse);
    const auto answer = askPopupFromAProcedure(companyPopup());
    ASSERT_TRUE(eventually([] { return shownPopup() != nullptr; }));
    QMenu& menu = *shownPopup();
    EXPECT_EQ(menu.pos(), mouse);
    struct Expected {
        const char* text;
        const char* tip;
        bool separator;
        bool enabled;
        bool submenu;
    };
    const std::vector<Expected> expected = {
        {"&Copiar ficha", "Copia la ficha", false, true, false},
        {"&Exportar", "Guarda la ficha en otro formato", false, true, true},
        {"", "", true, true, false},
        {"&Borrar", "Borra la empresa", false, false, false},
    };
    const auto items = menu.actions();
    // Four actions: the separator counts as one.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QAction& action = *items[static_cast<qsizetype>(i)];
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(action.isSeparator(), expected[i].separator);
        EXPECT_EQ(action.isEnabled(), expected[i].enabled);
        EXPECT_EQ(action.menu() != nullptr, expected[i].submenu);
        if (!expected[i].separator) {
            EXPECT_EQ(action.text(), expected[i].text);
            EXPECT_EQ(action.toolTip(), expected[i].tip);
        }
    }
    // items[1] is the Exportar item; its submenu holds the two export choices.
    const auto exports = items[1]->menu()->actions();
    ASSERT_EQ(exports.size(), 2);
    EXPECT_EQ(exports[1]->text(), "A &texto");
    EXPECT_FALSE(answer->get());  // the procedure waits for the person
    // Escape closes the popup so the procedure ends before the test does.
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_TRUE(eventually([&] { return answer->get().has_value(); }));
}

TEST_F(DialogTest, APopupMenuAnswersTheChosenItemOrZeroWhenClosedWithoutAChoice) {
    struct Case {
        const char* how;
        std::function<void(QMenu&)> choose;
        int answer;
    };
    const std::vector<Case> cases = {
        {"a click on an item", [](QMenu& menu) { clickItem(menu, "&Copiar ficha"); }, 41},
        {"a click in a submenu",
         [](QMenu& menu) {
             clickItem(menu, "&Exportar");
             // Clicking Exportar opens its submenu, which becomes the active popup.
             ASSERT_TRUE(eventually([&] { return shownPopup() != &menu; }));
             clickItem(*shownPopup(), "A &texto");
         },
         52},
        {"the mnemonics",
         [](QMenu& menu) {
             // E is the mnemonic of "&Exportar" and P that of "A &planilla", so the answer is 51.
             QTest::keyClick(&menu, Qt::Key_E);
             ASSERT_TRUE(eventually([&] { return shownPopup() != &menu; }));
             QTest::keyClick(shownPopup(), Qt::Key_P);
         },
         51},
        {"an item triggered without a click",
         [](QMenu& menu) { itemOf(menu, "&Copiar ficha").trigger(); }, 41},
        {"Escape", [](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); }, 0},
        {"a click on the disabled item, then Escape",
         [](QMenu& menu) {
             // A click on the disabled item leaves the menu open, so only the Escape after it
             // closes it, answering 0.
             clickItem(menu, "&Borrar");
             QTest::keyClick(&menu, Qt::Key_Escape);
         },
         0},
        {"Escape in the submenu, then in the menu",
         [](QMenu& menu) {
             QTest::keyClick(&menu, Qt::Key_E);
             ASSERT_TRUE(eventually([&] { return shownPopup() != &menu; }));
             // Escape in the submenu closes only the submenu and gives the keys back to the top
             // menu; the second Escape closes the popup.
             QTest::keyClick(shownPopup(), Qt::Key_Escape);
             ASSERT_TRUE(eventually([&] { return shownPopup() == &menu; }));
             QTest::keyClick(&menu, Qt::Key_Escape);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const auto answer = askPopupFromAProcedure(companyPopup());
        ASSERT_TRUE(eventually([] { return shownPopup() != nullptr; }));
        c.choose(*shownPopup());
        ASSERT_TRUE(eventually([&] { return answer->get().has_value(); }));
        EXPECT_EQ(*answer->get(), c.answer);
        // Each case waits for the popup to go before the next one asks.
        EXPECT_TRUE(eventually([] { return shownPopup() == nullptr; }));
    }
}

TEST_F(DialogTest, APopupMenuWithoutItemsAnswersZeroWithoutShowing) {
    // With no items the answer is 0 at once and no popup ever shows.
    const auto answer = askPopupFromAProcedure({});
    ASSERT_TRUE(eventually([&] { return answer->get().has_value(); }));
    EXPECT_EQ(*answer->get(), 0);
    EXPECT_EQ(shownPopup(), nullptr);
}

TEST_F(DialogTest, ShutDownAnswersAWaitingPopupMenuWithZero) {
    const auto answer = askPopupFromAProcedure(companyPopup());
    ASSERT_TRUE(eventually([] { return shownPopup() != nullptr; }));
    // Shutting down closes the waiting popup, and the procedure gets 0.
    EXPECT_TRUE(desktop->shutDown(std::chrono::seconds(20)));
    EXPECT_EQ(answer->get(), std::optional<int>(0));
}

}  // namespace
}  // namespace zev::testing
