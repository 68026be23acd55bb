/*
 * Tests the window helpers: the resizer, the popup menu and the error history window. Each window
 * runs on a procedure thread over a headless desktop while the test thread drives it. The run
 * helper records every event the window accepts under a mutex, so the test thread can ask
 * afterwards whether a control was accepted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>

#include "framework/error_manager.h"
#include "framework/popup_menu.h"
#include "framework/window_resizer.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

// The caption is the name without its first character, so "?Insertar" shows "Insertar"; the popup
// test reads this back as the mimicked caption.
ControlDescription control(int id, std::string name, ControlKind kind, Rect at) {
    ControlDescription c;
    c.id = id;
    c.name = std::move(name);
    c.kind = kind;
    c.at = at;
    c.text = c.name.substr(1);
    return c;
}

// A 200×100 window whose controls are one of each kind the resizer treats differently: an entry, a
// list and buttons.
WindowDescription sample() {
    WindowDescription w;
    w.title = "Utilidades";
    w.at = {0, 0, 200, 100};
    w.controls = {control(1, "?Nombre", ControlKind::Entry, {10, 10, 100, 12}),
                  control(2, "?Lista", ControlKind::List, {10, 30, 180, 50}),
                  control(3, "?Insertar", ControlKind::Button, {150, 84, 40, 12}),
                  control(4, "?Borrar", ControlKind::Button, {100, 84, 40, 12})};
    return w;
}

class WindowUtilitiesTest : public ::testing::Test {
protected:
    void TearDown() override { desktop->uninstall(); }

    // Runs a window on a procedure thread: `prepare` once it is open, `onEvent` for each event.
    HeadlessWindow run(std::function<void(Window&)> prepare,
                       std::function<void(Window&, const Event&)> onEvent = {}) {
        // The loop ends when accept reports kEventNone or when a close event arrives. onEvent sees
        // each event after it has been recorded.
        startProcedure("Utilidades", 0, [this, prepare, onEvent] {
            Window window(sample());
            prepare(window);
            for (Event e = window.accept(); e.code != kEventNone; e = window.accept()) {
                {
                    std::lock_guard lock(mutex);
                    events.push_back(e);
                }
                if (onEvent) {
                    onEvent(window, e);
                }
                if (e.code == kEventCloseWindow || e.code == kEventCloseDown) {
                    break;
                }
            }
        });
        desktop->settle();
        return desktop->window("Utilidades");
    }
    bool sawAccepted(int control) {
        std::lock_guard lock(mutex);
        for (const auto& e : events) {
            if (e.code == kEventAccepted && e.control == control) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
    std::mutex mutex;
    std::vector<Event> events;
};

TEST_F(WindowUtilitiesTest, ResizedWindowsMoveAndGrowTheirControlsInProportion) {
    WindowResizer resizer;
    auto window =
        run([&](Window& w) { resizer.Init(w, WindowResizer::kDefaultStrategies, true, false); },
            [&](Window&, const Event& e) { resizer.OnEvent(e); });
    // The first two limits are the window's starting size.
    EXPECT_EQ(window.sizeLimits(), (std::array<int, 4>{200, 100, 0, 0}));
    // The factors are 2 across and 1.5 down. Each place is worked out from the first layout, so
    // going back to 200×100 restores it exactly rather than piling up rounding.
    window.resize(400, 150);
    struct Case {
        const char* control;
        Rect expected;
    };
    const Case cases[] = {
        {"?Nombre", {20, 15, 200, 12}},     // an entry grows across only
        {"?Lista", {20, 45, 360, 75}},      // a list grows both ways
        {"?Insertar", {300, 126, 40, 12}},  // a button only moves
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window.state(c.control).at, c.expected) << c.control;
    }
    window.resize(200, 100);  // back to the first size: back to the first places
    EXPECT_EQ(window.state("?Lista").at, (Rect{10, 30, 180, 50}));
    window.close();
}

// A control its procedure gave a size of its own keeps it, and only moves with the window.
TEST_F(WindowUtilitiesTest, AControlThatKeepsItsSizeOnlyMovesWithTheWindow) {
    WindowResizer resizer;
    auto window = run(
        [&](Window& w) {
            resizer.Init(w, WindowResizer::kDefaultStrategies, true, false);
            // Sets control 2, the list, to 60×20 at once; later resizes move it by the window's
            // factors but keep that size.
            resizer.KeepSize(2, {60, 20});
        },
        [&](Window&, const Event& e) { resizer.OnEvent(e); });
    EXPECT_EQ(window.state("?Lista").at, (Rect{10, 30, 60, 20}));
    window.resize(400, 150);
    EXPECT_EQ(window.state("?Lista").at, (Rect{20, 45, 60, 20}));
    EXPECT_EQ(window.state("?Nombre").at, (Rect{20, 15, 200, 12}));
    window.close();
}

TEST_F(WindowUtilitiesTest, ThePopupMirrorsItsButtonsAndPressesTheOneChosen) {
    PopupMenu popup;
    std::atomic<bool> asked{false};
    std::string chosen = "sin preguntar";
    auto window = run(
        [&](Window& w) {
            // Disabled before popup.Init, so the mimic for Borrar shows disabled too.
            w.setDisabled(4, true);
            popup.Init(w);
            popup.AddItemMimic("Insertar", 3);
            popup.AddItemMimic("Borrar", 4);
            popup.AddSeparator();
            popup.AddItem("Exportar", "Exportar");
            popup.AddItem("Excel", "a Excel", 2);
            popup.AddItem({.name = "Totalizar", .text = "Totalizar", .icon = "total.ico"});
        },
        [&](Window&, const Event& e) {
            // exchange makes Ask run only on the first Accepted from the entry. Choosing Insertar
            // presses button 3, which the test checks through sawAccepted(3).
            if (e.code == kEventAccepted && e.control == 1 && !asked.exchange(true)) {
                chosen = popup.Ask();
            }
        });
    desktop->answerNextPopup("Insertar");
    window.set("?Nombre", "ACME");
    EXPECT_EQ(chosen, "Insertar");
    EXPECT_TRUE(sawAccepted(3));

    const auto shown = desktop->popupsShown().at(0);
    // Five entries: the two mimics, the separator, Exportar holding Excel, and Totalizar with its
    // icon.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].text, "Insertar");  // the button's own caption
    EXPECT_FALSE(shown[0].disabled);
    EXPECT_TRUE(shown[1].disabled);  // its button is disabled
    EXPECT_TRUE(shown[2].separator);
    ASSERT_EQ(shown[3].items.size(), 1u);
    EXPECT_EQ(shown[3].items[0].text, "a Excel");
    EXPECT_EQ(shown[4].icon, "total.ico");
    EXPECT_EQ(shown[3].icon, "");
    window.close();
}

TEST_F(WindowUtilitiesTest, TheHistoryWindowShowsTheMessageAboveTheEarlierOnes) {
    testing::TestFolder folder;
    ErrorManager errors(folder.path());
    // With these settings every message is shown in the history window, so shownMessages stays
    // empty at the end.
    errors.SetHistoryThreshold(5);
    errors.SetHistoryViewLevel(0);
    unsigned answer = 0;
    startProcedure("Errores", 0, [&] {
        errors.DisplayMessage("primero", "Aviso", MessageIcon::None, kButtonOk, kButtonOk, 0);
        errors.ShowHistory();
        answer = errors.DisplayMessage("segundo", "Pregunta", MessageIcon::Warning,
                                       kButtonYes | kButtonNo, kButtonYes, 0);
    });
    desktop->settle();
    auto first = desktop->window("Aviso");
    EXPECT_EQ(first.shown("?Mensaje"), "primero");
    first.press("?O&k");
    auto history = desktop->window("Errors History");
    // The history window opened by ShowHistory has no message of its own, only the earlier ones.
    EXPECT_EQ(history.shown("?Mensaje"), "");
    EXPECT_NE(history.shown("?Historial").find("primero"), std::string::npos);
    EXPECT_NO_THROW(history.state("?&Help"));
    history.press("?O&k");
    auto question = desktop->window("Pregunta");
    EXPECT_EQ(question.shown("?Mensaje"), "segundo");
    EXPECT_NE(question.shown("?Historial").find("primero"), std::string::npos);
    question.press("?&No");
    ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    EXPECT_EQ(answer, unsigned{kButtonNo});
    EXPECT_TRUE(desktop->shownMessages().empty());  // all through the history window
}

}  // namespace
}  // namespace zev
