// A window's size through the real Qt widgets: the size a person gives a window reaches its
// procedure in dialog units of the window's inside, and the limits a procedure sets bound what the
// person can give, for a window inside the frame, one on its own and the frame itself.

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTest>
#include <array>
#include <functional>

#include "runtime/ui-qt/dialog_units.h"
#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/event.h"

namespace zev::testing {
namespace {

// What holds a window (a sub-window, a top-level window, the frame's main window), its inside
// and the font of its dialog units.
struct Shown {
    QWidget* top = nullptr;
    QWidget* inside = nullptr;
    QFont font;
};

WindowDescription companyForm() {
    WindowDescription form;
    form.title = "Empresa";
    form.procedure = "Empresa";
    form.at = {0, 0, 200, 100};
    form.controls = {control("?EMP:NOMBRE", ControlKind::Entry)};
    form.controls[0].at = {10, 10, 100, 12};
    return form;
}

Shown formInFrame() {
    QMdiSubWindow* sub = subWindow("Empresa");
    if (sub == nullptr) {
        return {};
    }
    return {sub, sub->widget(), sub->findChild<QScrollArea*>()->widget()->font()};
}

Shown formOnItsOwn() {
    for (QWidget* top : shownTopLevels<QWidget>()) {
        if (top->windowTitle() == "Empresa") {
            return {top, top->findChild<QScrollArea*>(),
                    top->findChild<QScrollArea*>()->widget()->font()};
        }
    }
    return {};
}

Shown frame() {
    QMainWindow* main = shownFrame();
    if (main == nullptr) {
        return {};
    }
    return {main, main->centralWidget(), QApplication::font()};
}

// As a person dragging the window's border until its inside has `pixels`.
void giveInside(const Shown& window, QSize pixels) {
    window.top->resize(window.top->size() - window.inside->size() + pixels);
}

QSize pixels(const DialogUnits& units, int width, int height) {
    return {units.x(width), units.y(height)};
}

std::string sized(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

using Limits = std::array<int, 4>;  // as Window::setSizeLimits takes them

class WindowSizeTest : public QtScreenTest {
protected:
    // Opens the company form inside the frame when there is one, else on its own; its procedure
    // sets the limits when the window opens and notes each new size.
    Shown openForm(WindowProcedure& form, const Limits& limits = {}) {
        const bool insideFrame = frame().top != nullptr;
        form.onEvent = [&form, limits](Window& window, const Event& e) {
            limitOnOpening(window, e, limits);
            if (e.code == kEventSized) {
                form.note(sized(window.width(), window.height()));
            }
        };
        form.start(companyForm());
        const auto shown = insideFrame ? formInFrame : formOnItsOwn;
        EXPECT_TRUE(eventually([&] { return shown().top != nullptr; }));
        return shown();
    }
    Shown openFrame(WindowProcedure& procedure, const Limits& limits = {}) {
        procedure.onEvent = [limits](Window& window, const Event& e) {
            limitOnOpening(window, e, limits);
        };
        procedure.start(frameDescription());
        EXPECT_TRUE(eventually([] { return frame().top != nullptr; }));
        return frame();
    }
    // The close box, and the procedure closes the window.
    static void close(const Shown& window, const WindowProcedure& procedure) {
        window.top->close();
        EXPECT_TRUE(eventually([&] { return procedure.saw("513"); }));
    }

private:
    static void limitOnOpening(Window& window, const Event& e, const Limits& limits) {
        if (e.code == kEventOpenWindow && limits != Limits{}) {
            window.setSizeLimits(limits[0], limits[1], limits[2], limits[3]);
        }
    }
};

TEST_F(WindowSizeTest, TheSizeAPersonGivesReachesTheProcedureInDialogUnitsOfTheInside) {
    for (const bool insideFrame : {false, true}) {
        SCOPED_TRACE(insideFrame ? "inside the frame" : "on its own");
        if (insideFrame) {
            openFrame(newProcedure());
        }
        WindowProcedure& form = newProcedure();
        const Shown window = openForm(form);
        const DialogUnits units(window.font);
        // Two heights a pixel apart that are the same in dialog units: the second is no news.
        int height = units.y(70);
        while (units.yUnits(height) != units.yUnits(height + 1)) {
            ++height;
        }
        giveInside(window, pixels(units, 180, 120));
        ASSERT_TRUE(eventually([&] { return form.notes().size() == 1; }));
        giveInside(window, {units.x(180), height});
        giveInside(window, {units.x(180), height + 1});
        giveInside(window, pixels(units, 240, 90));
        ASSERT_TRUE(eventually([&] { return form.count("562") >= 3; }));
        EXPECT_EQ(form.notes(),
                  std::vector<std::string>(
                      {sized(180, 120), sized(180, units.yUnits(height)), sized(240, 90)}));
        close(window, form);
    }
}

// What the limits impose when they are set is the window's own doing, not news for the
// procedure; what they make of the person's sizes is.
TEST_F(WindowSizeTest, LimitsBoundTheSizeAPersonCanGiveTheInside) {
    const Limits limits = {150, 120, 300, 200};
    struct Case {
        const char* holder;
        std::function<Shown(WindowProcedure&)> open;
        bool reports;
    };
    // In this order: a window opens on its own only while there is no frame.
    const std::vector<Case> cases = {
        {"a window on its own", [&](WindowProcedure& p) { return openForm(p, limits); }, true},
        {"the frame", [&](WindowProcedure& p) { return openFrame(p, limits); }, false},
        {"a window inside the frame", [&](WindowProcedure& p) { return openForm(p, limits); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        WindowProcedure& procedure = newProcedure();
        const Shown window = c.open(procedure);
        ASSERT_TRUE(eventually([&] { return window.top->maximumWidth() < QWIDGETSIZE_MAX; }));
        const DialogUnits units(window.font);
        giveInside(window, pixels(units, 40, 30));
        EXPECT_EQ(window.inside->size(), pixels(units, 150, 120));
        giveInside(window, pixels(units, 600, 400));
        EXPECT_EQ(window.inside->size(), pixels(units, 300, 200));
        giveInside(window, pixels(units, 250, 160));
        EXPECT_EQ(window.inside->size(), pixels(units, 250, 160));
        if (c.reports) {
            ASSERT_TRUE(eventually([&] { return procedure.notes().size() >= 3; }));
            EXPECT_EQ(procedure.notes(), std::vector<std::string>(
                                             {sized(150, 120), sized(300, 200), sized(250, 160)}));
        }
    }
}

TEST_F(WindowSizeTest, ASideTheLimitsLeaveFreeTakesWhatThePersonGives) {
    openFrame(newProcedure());
    const Shown window = openForm(newProcedure(), {150, 0, 0, 200});
    ASSERT_TRUE(eventually([&] { return window.top->maximumHeight() < QWIDGETSIZE_MAX; }));
    const DialogUnits units(window.font);
    giveInside(window, pixels(units, 40, 90));
    EXPECT_EQ(window.inside->size(), pixels(units, 150, 90));
    giveInside(window, pixels(units, 600, 400));
    EXPECT_EQ(window.inside->size(), pixels(units, 600, 200));
}

// The limits are for what a person may do, and a window that is not resizable lets them do
// nothing.
TEST_F(WindowSizeTest, AWindowThatIsNotResizableKeepsItsSizeWhateverTheLimits) {
    openFrame(newProcedure());
    WindowProcedure& form = newProcedure();
    form.onEvent = [](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            window.setSizeLimits(250, 150, 300, 200);
            window.setTitle("Empresa limitada");  // shows once the limits have reached the screen
        }
    };
    WindowDescription fixed = companyForm();
    fixed.resizable = false;
    form.start(fixed);
    ASSERT_TRUE(eventually([] { return subWindow("Empresa limitada") != nullptr; }));
    QMdiSubWindow& sub = *subWindow("Empresa limitada");
    const DialogUnits units(sub.findChild<QScrollArea*>()->widget()->font());
    EXPECT_EQ(sub.widget()->size(), pixels(units, 200, 100));
    EXPECT_EQ(sub.minimumSize(), sub.maximumSize());
}

// A window that shows or hides a panel sets its own size, whether or not the person may resize
// it; that size is the window's doing, not news for its procedure.
TEST_F(WindowSizeTest, TheProcedureGivesItsWindowANewSizeInsideTheFrameOrOnItsOwn) {
    struct Case {
        bool insideFrame;
        bool resizable;
    };
    // In this order: a window opens on its own only while there is no frame.
    for (const Case c :
         {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.insideFrame ? "inside the frame" : "on its own") +
                     (c.resizable ? ", resizable" : ", fixed"));
        if (c.insideFrame && frame().top == nullptr) {
            openFrame(newProcedure());
        }
        WindowProcedure& form = newProcedure();
        form.onEvent = [&form](Window& window, const Event& e) {
            if (e.code == kEventOpenWindow) {
                window.setSize(240, 130);
                window.setTitle("Empresa ancha");  // shows once the size has reached the screen
            }
            if (e.code == kEventSized) {
                form.note(sized(window.width(), window.height()));
            }
        };
        WindowDescription described = companyForm();
        described.resizable = c.resizable;
        form.start(described);
        const auto shown = [&c]() -> QWidget* {
            if (c.insideFrame) {
                return subWindow("Empresa ancha");
            }
            for (QWidget* own : shownTopLevels<QWidget>()) {
                if (own->windowTitle() == "Empresa ancha") {
                    return own;
                }
            }
            return nullptr;
        };
        ASSERT_TRUE(eventually([&] { return shown() != nullptr; }));
        QWidget* top = shown();
        QScrollArea& inside = *top->findChild<QScrollArea*>();
        const DialogUnits units(inside.widget()->font());
        EXPECT_EQ(inside.size(), pixels(units, 240, 130));
        EXPECT_EQ(top->minimumSize() == top->maximumSize(), !c.resizable);
        if (c.resizable) {  // what the person does next is news again
            top->resize(top->size() - inside.size() + pixels(units, 200, 110));
            EXPECT_TRUE(eventually([&] { return form.notes().size() == 1; }));
            EXPECT_EQ(form.notes(), std::vector<std::string>{sized(200, 110)});
        }
        QTest::qWait(20);
        EXPECT_EQ(form.count("562"), c.resizable ? 1u : 0u);
        top->close();
        EXPECT_TRUE(eventually([&] { return form.saw("513") && shown() == nullptr; }));
    }
}

}  // namespace
}  // namespace zev::testing
