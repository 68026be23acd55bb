#pragma once
// What the tests of the Qt screen share: procedures that run a window on their own thread and
// log its events, the desktop installed around each test, and looking at the screen as a person
// would, waiting (within a deadline) for what a procedure thread does to show.

#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/ui-qt/qt_desktop.h"
#include "runtime/ui/window.h"

class QMainWindow;
class QMdiSubWindow;

namespace zev::testing {

// Processes GUI events until `condition` holds; false when the deadline passed first.
bool eventually(const std::function<bool()>& condition);

// A procedure running one window, logging each event as "code" or "code:control" (the control's
// name, else its number: menu items and toolbar buttons) once its handler has run.
class WindowProcedure {
public:
    std::function<void()> beforeOpen;                    // binds the window's variables
    std::function<void(Window&, const Event&)> onEvent;  // on the procedure's thread

    void start(WindowDescription description);
    std::vector<std::string> events() const;
    bool saw(const std::string& event) const;
    std::size_t count(const std::string& event) const;
    // Leaves a note from the procedure's thread, for the test to read.
    void note(std::string text);
    std::vector<std::string> notes() const;

private:
    void run(const WindowDescription& description);
    void log(const Window& window, const Event& event);

    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::string> notes_;
};

// Installs the Qt desktop for the test and shuts it down after; procedures live as long.
class QtScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    WindowProcedure& newProcedure() { return procedures_.emplace_back(); }

    std::shared_ptr<QtDesktop> desktop;

private:
    std::list<WindowProcedure> procedures_;
};

// The visible main frame, null for none.
QMainWindow* shownFrame();
// The window titled `title` inside the frame, null for none.
QMdiSubWindow* subWindow(const QString& title);
// Visible top-level widgets of one type (message boxes, dialogs).
template <typename Widget>
QList<Widget*> shownTopLevels() {
    QList<Widget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* typed = qobject_cast<Widget*>(widget); typed != nullptr && typed->isVisible()) {
            found.append(typed);
        }
    }
    return found;
}

// Descriptions the tests build on.
ControlDescription control(std::string name, ControlKind kind, std::string text = {},
                           std::string use = {}, std::string picture = {});
MenuItem menuItem(std::string name, std::string text, std::string tip, int id,
                  std::vector<MenuItem> items = {});
MenuItem menuSeparator();
WindowDescription frameDescription();

}  // namespace zev::testing
