/*
 * Drives windows through a headless desktop and checks how entry, refusal, focus, lists, tabs,
 * reachability, validation, nested windows and messages behave, judged by the events each
 * procedure receives. Each test asks the fixture for a LoggedProcedure and starts it on its own
 * thread with a window description. It then acts on the returned HeadlessWindow from the test
 * thread and reads back the logged event strings, the screen state and the bound record. start
 * settles the desktop before returning, so the window is open and waiting when the test acts. take
 * empties the log between steps, so each check sees only the events of the step before it.
 */
#include "runtime/ui/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/core/bindings.h"
#include "runtime/core/record_layout.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"

// Five fields of differing types and sizes back the entry, check and option controls of the sample
// window, which reach them through uses of the form WT:NAME.
#define ZEV_WINDOW_TEST_FIELDS(F) \
    F(NOMBRE, Text, 20)           \
    F(MONTO, Real, 8)             \
    F(FECHA, Date, 4)             \
    F(ACTIVO, Byte, 1)            \
    F(TIPO, Text, 10)
ZEV_DECLARE_RECORD(WindowTestRecord, "WT", ZEV_WINDOW_TEST_FIELDS, ZEV_NO_MEMOS)

namespace zev {
namespace {

// use and picture default to empty for controls bound to no field or showing no formatted value.
ControlDescription control(std::string name, ControlKind kind, std::string use = {},
                           std::string picture = {}) {
    ControlDescription c;
    c.name = std::move(name);
    c.kind = kind;
    c.use = std::move(use);
    c.picture = std::move(picture);
    return c;
}

// The title is how start finds the HeadlessWindow, so tests that open several windows on one
// desktop pass distinct titles.
WindowDescription sampleWindow(std::string title = "Muestra") {
    WindowDescription w;
    w.title = std::move(title);
    w.procedure = "Muestra";
    // The order here fixes the indexes used below and the Tab order the tests rely on: from
    // ?WT:FECHA, Enter goes to ?WT:ACTIVO, and from ?Notas, Tab goes to ?Solo.
    w.controls = {
        control("?Prompt", ControlKind::Prompt),
        control("?WT:NOMBRE", ControlKind::Entry, "WT:NOMBRE", "@s20"),
        control("?WT:MONTO", ControlKind::Entry, "WT:MONTO", "@n10.2"),
        control("?WT:FECHA", ControlKind::Entry, "WT:FECHA", "@d6"),
        control("?WT:ACTIVO", ControlKind::Check, "WT:ACTIVO"),
        control("?WT:TIPO", ControlKind::Option, "WT:TIPO"),
        control("?Cedula", ControlKind::Radio),
        control("?Pasaporte", ControlKind::Radio),
        control("?Notas", ControlKind::Text),
        control("?Solo", ControlKind::Entry),
        control("?OK", ControlKind::Button),
    };
    // Both radios belong to the ?WT:TIPO option, so typing one of their texts into it, as
    // Pasaporte, is stored, while text matching no radio is refused.
    w.controls[6].parent = w.controls[7].parent = "?WT:TIPO";
    w.controls[6].text = "Cedula";
    w.controls[7].text = "Pasaporte";
    // ?Solo is read-only, which the highlight test relies on.
    w.controls[9].readOnly = true;
    return w;
}

// A procedure that logs every event of its window as "code" or "code:control name".
struct LoggedProcedure {
    // Guards events and input, which the procedure thread writes and the test thread reads.
    std::mutex mutex;
    std::vector<std::string> events;
    // The window's WT: uses read and write this buffer once it is bound in run; tests read it
    // after closing the window to see what was stored.
    RecordBuffer<WindowTestRecord> record;
    // Optional hook run on the procedure thread after each event is logged; tests use it to fill
    // lists, register keys or react to ?OK.
    std::function<void(Window&, const Event&)> onEvent;
    // Null until run has built the window; tests push raw input through it only after start has
    // settled.
    std::shared_ptr<WindowInput> input;  // where the screen gives this window the user's actions

    void run(WindowDescription description) {
        // The record is bound on this thread before the Window is built, so the controls' WT: uses
        // can reach it when the window opens.
        BindingScope scope;
        Bindings::ofThisThread().bindRecord(record.ref());
        Window window(std::move(description));
        {
            std::lock_guard lock(mutex);
            input = window.input();
        }
        // Events are taken until accept yields kEventNone; the loop also leaves on either close
        // event, so the window is destroyed when run returns.
        for (Event e = window.accept(); e.code != kEventNone; e = window.accept()) {
            log(window, e);
            if (onEvent) {
                onEvent(window, e);
            }
            // Reselecting the control of a refused value keeps the focus on it; the tests expect
            // the refusal followed by a selection of that same control, even when the screen had
            // already moved the focus on.
            if (e.code == kEventRejected) {
                window.select(e.control);
            }
            if (e.code == kEventCloseWindow || e.code == kEventCloseDown) {
                break;
            }
        }
    }
    // Builds the code, then :name when the control is described, then /key when a key is set; code
    // 15 on ?WT:MONTO with key 584 gives 15:?WT:MONTO/584.
    void log(const Window& window, const Event& e) {
        std::string entry = std::to_string(e.code);
        if (const auto* c = window.describe(e.control)) {
            entry += ":" + c->name;
        }
        if (e.key != 0) {
            entry += "/" + std::to_string(e.key);
        }
        // Only the push is locked; the window is read beforehand, on the procedure thread that
        // owns it.
        std::lock_guard lock(mutex);
        events.push_back(entry);
    }
    // Hands back the events logged since the last call and leaves the log empty, so each
    // expectation covers one step.
    std::vector<std::string> take() {
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
};

class WindowTest : public ::testing::Test {
protected:
    // Undoes the install made when the fixture was built.
    void TearDown() override { desktop->uninstall(); }
    // description is copied into the lambda because the thread runs after this call returns;
    // procedure is captured by reference, so it must outlive the thread, which procedures_
    // provides. settle waits until the window is open and its procedure is waiting before the
    // window is looked up by title.
    HeadlessWindow start(LoggedProcedure& procedure, WindowDescription description) {
        startProcedure("Muestra", 25000, [&procedure, description] { procedure.run(description); });
        desktop->settle();
        return desktop->window(description.title);
    }

    // Procedures outlive the test body: their threads end only when the desktop shuts down.
    LoggedProcedure& newProcedure() { return procedures_.emplace_back(); }

    // A list, so references handed out by newProcedure stay valid as later procedures are added
    // while earlier threads still use them.
    std::list<LoggedProcedure> procedures_;
    // Installed as each test's fixture is built, before any procedure starts.
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
};

TEST_F(WindowTest, OpeningSelectsAndTypingAcceptsThenMovesOn) {
    auto& procedure = newProcedure();
    auto window = start(procedure, sampleWindow());
    // Opening gives two events and puts the focus on the first entry, ?WT:NOMBRE.
    EXPECT_EQ(procedure.take(), (std::vector<std::string>{"515", "561"}));
    EXPECT_EQ(window.focused(), "?WT:NOMBRE");

    // Typing selects ?WT:MONTO, accepts it and moves on; the picture @n10.2 shows 1,234.5 as
    // 1,234.50 right-aligned in ten characters.
    window.set("?WT:MONTO", "1,234.5");
    EXPECT_EQ(procedure.take(),
              (std::vector<std::string>{"257:?WT:MONTO", "1:?WT:MONTO", "257:?WT:FECHA"}));
    EXPECT_EQ(window.shown("?WT:MONTO"), "  1,234.50");
    EXPECT_EQ(window.focused(), "?WT:FECHA");
    window.close();
    // The comma-grouped text is stored as the number 1234.5.
    EXPECT_DOUBLE_EQ(static_cast<double>(procedure.record->MONTO), 1234.5);
}

TEST_F(WindowTest, EachKindStoresWhatItShows) {
    struct Case {
        const char* control;
        const char* typed;
        const char* shown;
        std::function<std::string(const WindowTestRecord&)> stored;
    };
    // Each case types into one control and checks what it shows; after closing, the field it
    // writes is checked against expected.
    const std::vector<Case> cases = {
        {"?WT:NOMBRE", "Peña", "Peña", [](const auto& r) { return r.NOMBRE.str(); }},
        {"?WT:FECHA", "31/12/2019", "31/12/2019",
         [](const auto& r) { return std::to_string(static_cast<int>(r.FECHA)); }},
        {"?WT:ACTIVO", "1", "1",
         [](const auto& r) { return std::to_string(static_cast<int>(r.ACTIVO)); }},
        {"?WT:TIPO", "Pasaporte", "Pasaporte", [](const auto& r) { return r.TIPO.str(); }},
    };
    auto& procedure = newProcedure();
    auto window = start(procedure, sampleWindow());
    // In the order of cases; the date is compared as the integer its field holds, not as text.
    const std::vector<std::string> expected = {"Peña", "79991", "1", "Pasaporte"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        window.set(cases[i].control, cases[i].typed);
        EXPECT_EQ(window.shown(cases[i].control), cases[i].shown) << cases[i].control;
    }
    window.close();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].stored(*procedure.record), expected[i]) << cases[i].control;
    }
}

TEST_F(WindowTest, RefusedValueLeavesTheVariableAndKeepsTheFocus) {
    auto& procedure = newProcedure();
    // Set before opening, so the check after a refusal can show the field kept its earlier value.
    procedure.record->MONTO = 7;
    auto window = start(procedure, sampleWindow());
    // Discards the opening events.
    procedure.take();
    window.set("?WT:MONTO", "doce");
    EXPECT_EQ(procedure.take(),
              (std::vector<std::string>{"257:?WT:MONTO", "26:?WT:MONTO", "257:?WT:MONTO"}));
    EXPECT_EQ(window.focused(), "?WT:MONTO");
    window.set("?WT:TIPO", "Otro");  // not one of the radios
    // Index 1 is the event after the selection, the same place the refusal took for ?WT:MONTO;
    // TIPO stays empty.
    EXPECT_EQ(procedure.take().at(1), "26:?WT:TIPO");
    window.close();
    EXPECT_DOUBLE_EQ(static_cast<double>(procedure.record->MONTO), 7);
    EXPECT_EQ(procedure.record->TIPO.str(), "");
}

TEST_F(WindowTest, ARefusedValueKeepsTheFocusAlthoughTheScreenMovedItAlready) {
    // A toolkit moves the focus itself: the typed value and the move arrive together.
    for (const int move : {int{kKeyTab}, int{kKeyEnter}, 0}) {
        auto& procedure = newProcedure();
        auto window = start(procedure, sampleWindow("Rechazo " + std::to_string(move)));
        window.focus("?WT:MONTO");
        UserInput typed;
        typed.kind = UserInput::Kind::Typed;
        typed.control = 3;  // ?WT:MONTO
        typed.text = "doce";
        UserInput next;
        next.kind = move == 0 ? UserInput::Kind::Focus : UserInput::Kind::Key;
        next.control = 4;  // ?WT:FECHA
        next.code = move;
        // Marks the move as arriving with the typed value, which lets the window undo it when the
        // value is refused.
        next.followsTyped = true;
        // Both inputs are queued before settling, so the procedure receives them together, as from
        // a toolkit.
        procedure.input->push(typed);
        procedure.input->push(next);
        desktop->settle();
        EXPECT_EQ(window.focused(), "?WT:MONTO") << move;
        window.focus("?WT:FECHA");  // a move made after the refusal is the user's own
        EXPECT_EQ(window.focused(), "?WT:FECHA") << move;
    }
}

TEST_F(WindowTest, KeysMoveAListsSelectionAndAskToScrollPastItsRows) {
    auto& procedure = newProcedure();
    auto description = sampleWindow("Lista");
    ControlDescription list = control("?Lista", ControlKind::List);
    // A fixed id lets the procedure's showList reach the list without looking up its name.
    list.id = 50;
    // Inserted at the front, which shifts every other control's index by one.
    description.controls.insert(description.controls.begin(), list);
    procedure.onEvent = [](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            ListPage page;
            for (const char* cell : {"uno", "dos", "tres"}) {
                page.rows.push_back(ListRow{{cell}, std::nullopt, std::nullopt, {}});
            }
            // Rows count from 1, so selection 1 is uno.
            page.selected = 1;
            window.showList(50, page);
        }
    };
    auto window = start(procedure, description);
    EXPECT_EQ(window.listColumn("?Lista"), (std::vector<std::string>{"uno", "dos", "tres"}));
    procedure.take();
    struct Step {
        int key;  // 0: click row 2
        int selected;
        const char* event;
    };
    // Down moves the selection to row 3, the last; a further Down keeps it there and gives a
    // different event. Up past row 1, Page Down, Page Up, Home and End likewise leave the
    // selection at 1 and give their own events. A click on row 2 and Enter give theirs too.
    const Step steps[] = {
        {kKeyDown, 2, "2:?Lista"},     {kKeyDown, 3, "2:?Lista"},
        {kKeyDown, 3, "4:?Lista"},     {0, 2, "2:?Lista"},
        {kKeyUp, 1, "2:?Lista"},       {kKeyUp, 1, "3:?Lista"},
        {kKeyPageDown, 1, "6:?Lista"}, {kKeyPageUp, 1, "5:?Lista"},
        {kKeyHome, 1, "7:?Lista"},     {kKeyEnd, 1, "8:?Lista"},
        {kKeyEnter, 1, "1:?Lista"},
    };
    for (const auto& step : steps) {
        if (step.key == 0) {
            window.choose("?Lista", 2);
        } else {
            window.pressKey(step.key);
        }
        EXPECT_EQ(window.list("?Lista").selected, step.selected) << step.key;
        EXPECT_EQ(procedure.take(), std::vector<std::string>{step.event}) << step.key;
    }
}

TEST_F(WindowTest, FocusedTypedControlIsBoldOnLightBlueAndGetsItsLookBack) {
    auto& procedure = newProcedure();
    // A described background, which must come back when the focus leaves.
    const Rgb mandatory{199, 199, 199};
    auto description = sampleWindow();
    // Index 2 is ?WT:MONTO.
    description.controls[2].background = mandatory;
    auto window = start(procedure, description);
    window.focus("?WT:MONTO");
    auto focused = window.state("?WT:MONTO");
    EXPECT_TRUE(focused.highlighted);
    EXPECT_EQ(focused.fontWeight, kFocusWeight);
    EXPECT_EQ(focused.background, kFocusBackground);
    EXPECT_FALSE(window.state("?WT:NOMBRE").highlighted);

    window.focus("?Solo");  // read-only: no highlight
    EXPECT_FALSE(window.state("?Solo").highlighted);
    const auto left = window.state("?WT:MONTO");
    EXPECT_FALSE(left.highlighted);
    // The weight returns to 400 and the background to the described one, not to a default.
    EXPECT_EQ(left.fontWeight, 400);
    EXPECT_EQ(left.background, mandatory);
    window.focus("?OK");  // buttons are never highlighted
    EXPECT_FALSE(window.state("?OK").highlighted);
}

TEST_F(WindowTest, EnterMovesLikeTabExceptInATextOfSeveralLines) {
    auto& procedure = newProcedure();
    auto window = start(procedure, sampleWindow());
    window.focus("?WT:FECHA");
    window.pressKey(kKeyEnter);
    EXPECT_EQ(window.focused(), "?WT:ACTIVO");
    window.focus("?Notas");
    window.pressKey(kKeyEnter);
    // In ?Notas, a Text control, Enter stays in the control; Tab still leaves it.
    EXPECT_EQ(window.focused(), "?Notas");
    window.pressKey(kKeyTab);
    EXPECT_EQ(window.focused(), "?Solo");
}

TEST_F(WindowTest, AlertKeysArriveWithTheFocusedControl) {
    auto& procedure = newProcedure();
    auto description = sampleWindow();
    procedure.onEvent = [](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            // Registered on opening, so the press arrives as an event carrying the focused control
            // and the key code.
            window.addAlertKey(kKeyDitto);
        }
    };
    auto window = start(procedure, description);
    window.focus("?WT:MONTO");
    procedure.take();
    window.pressKey(kKeyDitto);
    EXPECT_EQ(procedure.take(), (std::vector<std::string>{"15:?WT:MONTO/584"}));
}

// A list on one tab of a sheet, an entry on the other, an entry and a button outside the sheet.
WindowDescription sheetWindow() {
    WindowDescription w;
    w.title = "Hojas";
    w.procedure = "Hojas";
    w.controls = {
        control("?WT:NOMBRE", ControlKind::Entry, "WT:NOMBRE", "@s20"),
        control("?Hoja", ControlKind::Sheet),
        control("?General", ControlKind::Tab),
        control("?WT:MONTO", ControlKind::Entry, "WT:MONTO", "@n10.2"),
        control("?Cuentas", ControlKind::Tab),
        control("?Lista", ControlKind::List),
        control("?Oculta", ControlKind::Tab),
        control("?OK", ControlKind::Button),
    };
    // Indexes 2, 4 and 6 are the three tabs, all on ?Hoja.
    for (const std::size_t tab : {2u, 4u, 6u}) {
        w.controls[tab].parent = "?Hoja";
    }
    w.controls[3].parent = "?General";
    w.controls[5].parent = "?Cuentas";
    // ?Oculta is hidden, so choosing it throws.
    w.controls[6].hidden = true;
    return w;
}

TEST_F(WindowTest, AChosenTabReachesTheProcedureAndTheFocusStaysOnWhatIsShown) {
    auto& procedure = newProcedure();
    // Writes the tab the sheet reports as chosen into the same log, to show the order of
    // selection, chosen tab and focus move.
    procedure.onEvent = [&procedure](Window& window, const Event& e) {
        if (e.code == kEventNewSelection && e.control == window.control("?Hoja")) {
            const auto* tab = window.describe(window.chosenTab(e.control));
            std::lock_guard lock(procedure.mutex);
            procedure.events.push_back("tab " + (tab != nullptr ? tab->name : "none"));
        }
    };
    auto window = start(procedure, sheetWindow());
    // The sheet shows the position of its front tab, counting from 1.
    EXPECT_EQ(window.shown("?Hoja"), "1");
    window.focus("?WT:MONTO");
    procedure.take();

    window.chooseTab("?Cuentas");  // the focus leaves the page that went out of view
    EXPECT_EQ(procedure.take(),
              (std::vector<std::string>{"2:?Hoja", "tab ?Cuentas", "257:?Lista"}));
    EXPECT_EQ(window.shown("?Hoja"), "2");
    EXPECT_EQ(window.focused(), "?Lista");
    // Choosing the tab already in front gives no event; the empty log below checks this and the
    // throw together.
    window.chooseTab("?Cuentas");                                 // the tab shown already
    EXPECT_THROW(window.chooseTab("?Oculta"), std::logic_error);  // not on the screen
    EXPECT_TRUE(procedure.take().empty());

    window.focus("?WT:NOMBRE");  // off the sheet: the tab stays
    // Tab from ?WT:NOMBRE skips ?WT:MONTO, which sits on the tab out of view, and lands on ?Lista.
    window.pressKey(kKeyTab);    // Tab passes the control on the tab out of view
    EXPECT_EQ(window.focused(), "?Lista");
    procedure.take();
    window.focus("?WT:MONTO");  // a control on another tab brings its tab to the front
    EXPECT_EQ(procedure.take(),
              (std::vector<std::string>{"2:?Hoja", "tab ?General", "257:?WT:MONTO"}));
    EXPECT_EQ(window.shown("?Hoja"), "1");
}

// Everything a person could act on in a window, each out of reach when it opens: hidden,
// disabled, inside a disabled group or tab, read-only, a disabled menu item or menu.
WindowDescription lockedWindow() {
    WindowDescription w;
    w.title = "Cerrada";
    w.procedure = "Cerrada";
    w.controls = {
        control("?WT:NOMBRE", ControlKind::Entry, "WT:NOMBRE", "@s20"),
        control("?Grupo", ControlKind::Group),
        control("?WT:MONTO", ControlKind::Entry, "WT:MONTO", "@n10.2"),
        control("?Oculto", ControlKind::Button),
        control("?Apagado", ControlKind::Button),
        control("?Lista", ControlKind::List),
        control("?Solo", ControlKind::Entry),
        control("?Hoja", ControlKind::Sheet),
        control("?Primera", ControlKind::Tab),
        control("?Segunda", ControlKind::Tab),
        control("?EnSegunda", ControlKind::Button),
        control("?OK", ControlKind::Button),
    };
    // ?Grupo is disabled and ?WT:MONTO sits in it, so the entry is out of reach although its own
    // flags are clear.
    w.controls[1].disabled = true;
    w.controls[2].parent = "?Grupo";
    w.controls[3].hidden = true;
    w.controls[4].disabled = true;
    w.controls[5].disabled = true;
    w.controls[6].readOnly = true;
    // Both tabs are on ?Hoja; ?Segunda is disabled, which puts ?EnSegunda out of reach.
    w.controls[8].parent = w.controls[9].parent = "?Hoja";
    w.controls[9].disabled = true;
    w.controls[10].parent = "?Segunda";
    const auto item = [](const char* name, bool disabled, std::vector<MenuItem> items = {}) {
        MenuItem m;
        m.name = name;
        // Skips the first character, so ?Archivo shows as Archivo.
        m.text = name + 1;
        m.disabled = disabled;
        m.items = std::move(items);
        return m;
    };
    // ?Abrir is disabled inside an enabled menu, while ?Detalle is enabled inside a disabled menu;
    // both must throw.
    w.menu = {item("?Archivo", false, {item("?Abrir", true)}),
              item("?Ver", true, {item("?Detalle", false)})};
    return w;
}

// The screen gives no event for what a person cannot reach, so a test acting on it is mistaken
// and told so; once the procedure makes each thing usable, the same action reaches it.
TEST_F(WindowTest, ActingOnWhatAPersonCannotReachIsATestErrorUntilTheWindowAllowsIt) {
    auto& procedure = newProcedure();
    // Pressing ?OK clears hidden and disabled on the five controls, read-only on ?Solo, the two
    // menu flags and the toolbar button, making every listed action reachable.
    procedure.onEvent = [](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            ListPage page;
            // One row, so choosing row 1 has something to select.
            page.rows.emplace_back().cells = {"uno"};
            page.selected = 1;
            window.showList(window.control("?Lista"), std::move(page));
        }
        if (e.code != kEventAccepted || e.control != window.control("?OK")) {
            return;
        }
        for (const char* name : {"?Grupo", "?Oculto", "?Apagado", "?Lista", "?Segunda"}) {
            window.setHidden(window.control(name), false);
            window.setDisabled(window.control(name), false);
        }
        window.setReadOnly(window.control("?Solo"), false);
        window.setMenuItemDisabled(window.control("?Abrir"), false);
        window.setMenuItemDisabled(window.control("?Ver"), false);
        window.setToolbarButtonDisabled(3001, false);  // the frame toolbar's insert
    };
    auto window = start(procedure, lockedWindow());
    // Each action is tried twice: while locked it must throw and give no event, and once ?OK has
    // unlocked the window it must give the listed event.
    const struct {
        const char* what;
        std::function<void()> act;
        const char* event;  // the event it gives once allowed
    } actions[] = {
        {"typing in a disabled group", [&] { window.set("?WT:MONTO", "12"); }, "1:?WT:MONTO"},
        {"focus in a disabled group", [&] { window.focus("?WT:MONTO"); }, "257:?WT:MONTO"},
        {"a hidden button", [&] { window.press("?Oculto"); }, "1:?Oculto"},
        {"a disabled button", [&] { window.press("?Apagado"); }, "1:?Apagado"},
        {"a disabled list", [&] { window.choose("?Lista", 1); }, "2:?Lista"},
        {"typing in a read-only entry", [&] { window.set("?Solo", "x"); }, "1:?Solo"},
        {"a disabled tab", [&] { window.chooseTab("?Segunda"); }, "2:?Hoja"},
        {"a button on a disabled tab", [&] { window.press("?EnSegunda"); }, "1:?EnSegunda"},
        {"a disabled menu item", [&] { window.press("?Abrir"); }, "1"},
        {"an item of a disabled menu", [&] { window.press("?Detalle"); }, "1"},
        {"a toolbar button not enabled", [&] { desktop->pressToolbarButton(3001); }, "1"},
    };
    procedure.take();
    for (const auto& action : actions) {
        EXPECT_THROW(action.act(), std::logic_error) << action.what;
    }
    EXPECT_TRUE(procedure.take().empty());
    // ?Detalle's own flag is clear; it reads as disabled because its menu is, and reads as enabled
    // once ?Ver is enabled.
    EXPECT_TRUE(window.menuItemDisabled("?Detalle"));
    EXPECT_TRUE(window.toolbarButtonDisabled(3001));

    window.press("?OK");
    procedure.take();
    for (const auto& action : actions) {
        EXPECT_NO_THROW(action.act()) << action.what;
        const auto events = procedure.take();
        // Other events may come with it, so only its presence is checked.
        EXPECT_NE(std::find(events.begin(), events.end(), action.event), events.end())
            << action.what;
    }
    EXPECT_FALSE(window.menuItemDisabled("?Detalle"));
    EXPECT_FALSE(window.toolbarButtonDisabled(3001));
}

TEST_F(WindowTest, AListsKeysReachTheWindowOnlyWhileTheListHasTheFocus) {
    auto& procedure = newProcedure();
    procedure.onEvent = [](Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            for (const int key : {kKeyInsert, kKeyDelete, kKeyCtrlEnter, kKeyShiftEnter}) {
                window.addAlertKey(key);
            }
        }
    };
    auto window = start(procedure, sheetWindow());
    for (const int key : {kKeyInsert, kKeyDelete, kKeyCtrlEnter, kKeyShiftEnter}) {
        window.focus("?WT:NOMBRE");
        procedure.take();
        window.pressKey(key);  // in an entry the key edits its text
        EXPECT_TRUE(procedure.take().empty()) << key;
        window.focus("?Lista");
        procedure.take();
        window.pressKey(key);
        // With the list focused, each registered key arrives as one event for ?Lista carrying its
        // key code.
        EXPECT_EQ(procedure.take(), std::vector<std::string>{"15:?Lista/" + std::to_string(key)});
    }
}

TEST_F(WindowTest, ValidationAcceptsEachValueControlThenCompletesOrStopsAtABlankRequired) {
    for (const bool nameGiven : {true, false}) {
        auto& procedure = newProcedure();
        auto description = sampleWindow(nameGiven ? "Completo" : "Incompleto");
        // Index 1 is ?WT:NOMBRE, made required.
        description.controls[1].required = true;
        description.controls[8].hidden = true;  // hidden controls are passed by
        procedure.onEvent = [](Window& window, const Event& e) {
            if (e.code == kEventAccepted && e.control == window.control("?OK")) {
                // validateAll runs while ?OK is being handled, so its events follow 1:?OK in the
                // log.
                window.validateAll();
            }
        };
        if (nameGiven) {
            procedure.record->NOMBRE = "ACME";
        }
        auto window = start(procedure, description);
        window.focus("?OK");
        procedure.take();
        window.press("?OK");
        // Value controls are accepted in order, passing the prompt, the radios, the hidden ?Notas
        // and the button, then one completion event follows. With NOMBRE blank, validation stops
        // there and selects it instead.
        const std::vector<std::string> complete = {"1:?OK",       "1:?WT:NOMBRE", "1:?WT:MONTO",
                                                   "1:?WT:FECHA", "1:?WT:ACTIVO", "1:?WT:TIPO",
                                                   "1:?Solo",     "549"};
        const std::vector<std::string> stopped = {"1:?OK", "257:?WT:NOMBRE"};
        EXPECT_EQ(procedure.take(), nameGiven ? complete : stopped);
        window.close();
    }
}

TEST_F(WindowTest, ALaterWindowOfTheSameThreadMakesTheEarlierInert) {
    auto& procedure = newProcedure();
    procedure.onEvent = [](Window& window, const Event& e) {
        if (e.code == kEventAccepted && e.control == window.control("?OK")) {
            // The child is built and run on the procedure thread while the parent's event is being
            // handled, so the parent gets no events until the child closes.
            Window child(sampleWindow("Hija"));
            // Only a close ends the child's loop; other events are dropped.
            for (Event c = child.accept(); c.code != kEventCloseWindow; c = child.accept()) {
            }
        }
    };
    auto parent = start(procedure, sampleWindow("Madre"));
    parent.press("?OK");
    auto child = desktop->window("Hija");
    EXPECT_TRUE(parent.isInert());
    // An inert window throws on any action, as an unreachable control does.
    EXPECT_THROW(parent.set("?WT:NOMBRE", "x"), std::logic_error);
    child.close();
    EXPECT_FALSE(parent.isInert());
    EXPECT_FALSE(desktop->isOpen("Hija"));
}

TEST_F(WindowTest, WindowsOfTwoThreadsKeepTheirOwnValuesAndAllCloseDown) {
    auto& first = newProcedure();
    auto& second = newProcedure();
    auto a = start(first, sampleWindow("Uno"));
    auto b = start(second, sampleWindow("Dos"));
    a.set("?WT:NOMBRE", "primero");
    b.set("?WT:NOMBRE", "segundo");
    EXPECT_EQ(a.shown("?WT:NOMBRE"), "primero");
    EXPECT_FALSE(a.isInert());  // another thread's window never makes it inert
    // Shutting down closes both windows; the records are read afterwards, and the first
    // procedure's last event is the close-down it received.
    desktop->shutDown();
    EXPECT_EQ(first.record->NOMBRE.str(), "primero");
    EXPECT_EQ(second.record->NOMBRE.str(), "segundo");
    EXPECT_EQ(first.take().back(), "514");
}

TEST_F(WindowTest, AMessageWaitsForTheAnswerWhenNoneIsScripted) {
    auto& procedure = newProcedure();
    unsigned answered = 0;
    procedure.onEvent = [&](Window& window, const Event& e) {
        if (e.code == kEventAccepted && e.control == window.control("?OK")) {
            MessageRequest request;
            request.title = "Pregunta";
            request.buttons = kButtonYes | kButtonNo;
            request.defaultButton = kButtonYes;
            // No answer is scripted, so this call waits on the procedure thread until the test
            // answers through the desktop.
            answered = showMessage(request);
        }
    };
    auto window = start(procedure, sampleWindow());
    window.press("?OK");
    // ASSERT, so the dereference below is not reached when nothing waits.
    ASSERT_TRUE(desktop->waitingMessage());
    EXPECT_EQ(desktop->waitingMessage()->title, "Pregunta");
    desktop->answer(kButtonNo);
    EXPECT_EQ(answered, static_cast<unsigned>(kButtonNo));
    EXPECT_FALSE(desktop->waitingMessage());
}

}  // namespace
}  // namespace zev
