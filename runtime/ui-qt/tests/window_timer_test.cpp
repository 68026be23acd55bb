// A window's timer through the real Qt screen: ticks reach the procedure while it waits, a slow
// tick leaves at most one more waiting behind it, and a Cancel clicked while a tick works reaches
// the procedure's next check.

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <thread>

#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/event.h"

namespace zev::testing {
namespace {

using WindowTimerTest = QtScreenTest;

// Builds the "Reporte" window with a progress bar named "?Progreso" and, when asked, a "?Cancelar"
// button below it; shownCancel finds the shown window by the title set here.
WindowDescription progressWindow(bool withCancel) {
    WindowDescription window;
    window.title = "Generating Report";
    window.procedure = "Reporte";
    window.at = {0, 0, 160, 40};
    window.controls = {control("?Progreso", ControlKind::Progress)};
    window.controls[0].at = {4, 4, 150, 10};
    if (withCancel) {
        window.controls.push_back(control("?Cancelar", ControlKind::Button, "Cancel"));
        window.controls[1].at = {4, 20, 50, 14};
    }
    return window;
}

// Returns the "?Cancelar" child of the shown top-level window titled "Generating Report", or null
// while that window is not shown yet or has no such button.
QPushButton* shownCancel() {
    for (QWidget* top : shownTopLevels<QWidget>()) {
        if (top->windowTitle() == "Generating Report") {
            return top->findChild<QPushButton*>("?Cancelar");
        }
    }
    return nullptr;
}

// Waits on the procedure's thread until `condition` holds (within a deadline).
void workUntil(const std::function<bool()>& condition) {
    // On timeout the loop just returns, so a wait that never ends shows up as wrong notes in the
    // test's expectations, not as a hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Ticks come every hundredth of a second; the first blocks until one more event reaches the input,
// then stays 200 ms (about twenty intervals) and notes how far the sequence moved in all. Only 1
// proves the waiting ticks did not pile up; the second tick passes silently and the third stops
// the timer, so exactly two notes come.
TEST_F(WindowTimerTest, ASlowTickLeavesOneTickWaitingNotOneForEachInterval) {
    auto& report = newProcedure();
    int ticks = 0;
    report.onEvent = [&](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            window.setTimer(1);
        } else if (e.code == kEventTimer && ++ticks == 1) {
            // Twenty intervals and more go by while this tick works.
            const auto before = window.input()->lastSequence();
            // Starts the count from a tick already waiting, so the note measures how many more
            // arrive behind it.
            workUntil([&] { return window.input()->lastSequence() > before; });
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            report.note("given meanwhile: " +
                        std::to_string(window.input()->lastSequence() - before));
        } else if (e.code == kEventTimer && ticks == 3) {
            window.setTimer(0);
            report.note("stopped");
        }
    };
    report.start(progressWindow(false));
    ASSERT_TRUE(eventually([&] { return report.notes().size() == 2; }));
    EXPECT_EQ(report.notes(), (std::vector<std::string>{"given meanwhile: 1", "stopped"}));
}

// Each tick notes "working" and blocks until input is waiting; if a tick were handled before the
// Cancel click, a second "working" would appear before "cancelled", and stopping the timer on
// Cancel keeps any further note from coming.
TEST_F(WindowTimerTest, CancelClickedWhileATickWorksComesBeforeTheNextTick) {
    auto& report = newProcedure();
    report.onEvent = [&report](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            window.setTimer(1);
        } else if (e.code == kEventTimer) {
            report.note("working");
            workUntil([&] { return window.inputWaiting(); });
            report.note("stopped");
        } else if (e.code == kEventAccepted && e.control == window.control("?Cancelar")) {
            window.setTimer(0);
            report.note("cancelled");
        }
    };
    report.start(progressWindow(true));
    // Clicks only once the button exists and the first tick has noted "working", so the click
    // lands while that tick is blocked.
    ASSERT_TRUE(eventually([&] { return shownCancel() != nullptr && !report.notes().empty(); }));
    QTest::mouseClick(shownCancel(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return report.notes().size() == 3; }));
    EXPECT_EQ(report.notes(), (std::vector<std::string>{"working", "stopped", "cancelled"}));
}

}  // namespace
}  // namespace zev::testing
