// Message boxes and file dialogs asked from procedure threads: shown by the GUI thread, answered
// by a person there, and the answer back on the procedure's thread.

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <atomic>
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
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    std::optional<T> get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<T> value_;
};

QMessageBox* shownMessageBox() {
    const auto boxes = shownTopLevels<QMessageBox>();
    return boxes.isEmpty() ? nullptr : boxes.front();
}

QStringList captions(const QMessageBox& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.buttons()) {
        texts.append(button->text());
    }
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
        auto answer = std::make_shared<Answer<unsigned>>();
        ASSERT_TRUE(startProcedure("Pregunta", 0,
                                   [request, answer] { answer->set(showMessage(request)); }));
        ASSERT_TRUE(eventually([] { return shownMessageBox() != nullptr; }));
        QMessageBox& box = *shownMessageBox();
        EXPECT_EQ(box.windowTitle(), "Empresas");
        EXPECT_EQ(box.text(), QString::fromStdString(request.text));
        EXPECT_EQ(box.icon(), c.shownIcon);
        EXPECT_EQ(captions(box), c.captions);
        EXPECT_EQ(box.defaultButton()->text(), buttonCaption(c.defaultButton));
        EXPECT_FALSE(answer->get());  // the procedure waits for the person
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == c.press) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        ASSERT_TRUE(eventually([&] { return answer->get().has_value(); }));
        EXPECT_EQ(*answer->get(), c.answer);
        EXPECT_TRUE(eventually([] { return shownMessageBox() == nullptr; }));
    }
}

TEST_F(DialogTest, AFileDialogStartsWhereAskedAndAnswersTheChosenFileOrNothing) {
    const TestFolder folder;
    folder.write("logo.png", "x");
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
        EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(request.folder));
        EXPECT_EQ(dialog.nameFilters(), QStringList({"Imágenes (*.png;*.jpg)", "Todos (*.*)"}));
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        QDialog& asDialog = dialog;  // as its Open and Cancel buttons do
        if (accept) {
            asDialog.accept();
        } else {
            asDialog.reject();
        }
        ASSERT_TRUE(eventually([&] { return answer->get().has_value(); }));
        const std::optional<std::string> chosen = *answer->get();
        if (accept) {
            EXPECT_EQ(chosen, folder.file("logo.png"));
        } else {
            EXPECT_EQ(chosen, std::nullopt);
        }
    }
}

TEST_F(DialogTest, AWaitingProcedureCountsAsWaitingForTheUserAndShutDownReleasesIt) {
    MessageRequest request;
    request.buttons = kButtonYes | kButtonNo;
    request.defaultButton = kButtonNo;
    auto answer = std::make_shared<Answer<unsigned>>();
    ASSERT_TRUE(
        startProcedure("Espera", 0, [request, answer] { answer->set(showMessage(request)); }));
    ASSERT_TRUE(eventually([] { return shownMessageBox() != nullptr; }));
    EXPECT_TRUE(ui_activity::waitUntilSettled(std::chrono::seconds(20)));
    EXPECT_TRUE(desktop->shutDown(std::chrono::seconds(20)));
    EXPECT_EQ(answer->get(), std::optional<unsigned>(kButtonNo));
}

}  // namespace
}  // namespace zev::testing
