// The program's start with the Qt screen: its own QApplication, so this test has its own
// executable without one made beforehand.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <future>
#include <stdexcept>

#include "runtime/ui-qt/qt_desktop.h"
#include "runtime/ui/cursor.h"
#include "runtime/ui/event.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "runtime/ui/window.h"

namespace zev {
namespace {

// Runs `ask` on the GUI thread and waits for its answer (from a procedure thread).
template <typename Ask>
auto onGui(Ask ask) {
    std::promise<decltype(ask())> answer;
    QMetaObject::invokeMethod(
        qApp, [&] { answer.set_value(ask()); }, Qt::QueuedConnection);
    return answer.get_future().get();
}

struct Seen {
    bool onProcedureThread = false;
    bool frameShown = false;
    QString font;
    Qt::CursorShape busy = Qt::ArrowCursor;
    bool cursorBack = false;
    bool otherClosedDown = false;
};

void mainProcedure(Seen& seen) {
    seen.onProcedureThread = ui_activity::isProcedureThread();
    WindowDescription frame;
    frame.kind = WindowKind::Frame;
    frame.title = "Registro de Empresas";
    frame.fontFamily = "DejaVu Serif";
    {
        Window window(frame);
        seen.frameShown = onGui([] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) {
                    return true;
                }
            }
            return false;
        });
        seen.font = onGui([] { return QApplication::font().family(); });
        {
            const BusyCursor busy;
            seen.busy = onGui([] {
                return QGuiApplication::overrideCursor() != nullptr
                           ? QGuiApplication::overrideCursor()->shape()
                           : Qt::ArrowCursor;
            });
        }
        seen.cursorBack = onGui([] { return QGuiApplication::overrideCursor() == nullptr; });
    }
    // Another procedure still waiting in its window when the main one ends is closed down.
    std::promise<void> opened;
    startProcedure("Otro", 0, [&seen, &opened] {
        WindowDescription other;
        other.title = "Otro";
        Window window(other);
        for (Event e = window.accept(); e.code != kEventNone; e = window.accept()) {
            if (e.code == kEventOpenWindow) {
                opened.set_value();
            }
            if (e.code == kEventCloseDown) {
                seen.otherClosedDown = true;
                break;
            }
        }
    });
    opened.get_future().wait();
}

TEST(RunWithQtDesktopTest, RunsTheMainProcedureOnItsThreadAndEndsEverythingWhenItReturns) {
    Seen seen;
    char program[] = "velorin";
    char* arguments[] = {program, nullptr};
    EXPECT_EQ(runWithQtDesktop(1, arguments, [&seen] { mainProcedure(seen); }), 0);
    EXPECT_TRUE(seen.onProcedureThread);
    EXPECT_TRUE(seen.frameShown);
    EXPECT_EQ(seen.font, "DejaVu Serif");  // the frame's font became the program's
    EXPECT_EQ(seen.busy, Qt::BusyCursor);
    EXPECT_TRUE(seen.cursorBack);
    EXPECT_TRUE(seen.otherClosedDown);
    EXPECT_EQ(ui_activity::procedureCount(), 0);
    EXPECT_THROW(currentDesktop(), std::logic_error);  // uninstalled
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

}  // namespace
}  // namespace zev
