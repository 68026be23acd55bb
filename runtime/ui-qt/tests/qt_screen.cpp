/*
 * Shared helpers for the Qt screen tests. A WindowProcedure starts a procedure thread that makes a
 * binding scope, runs beforeOpen, opens its Window and loops over accept(), handing each event to
 * onEvent before logging it. The test thread reads the log and the notes as copies taken under the
 * same mutex, so both threads can use them at once. QtScreenTest installs the desktop per test and
 * expects every procedure to have ended within the shutdown limit. The free functions find visible
 * frames and sub-windows and build the descriptions the tests share.
 */
#include "runtime/ui-qt/tests/qt_screen.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <chrono>

#include "runtime/core/bindings.h"
#include "runtime/ui/procedure_thread.h"

namespace zev::testing {
namespace {

// Twenty seconds for eventually(), given in milliseconds as QTest::qWaitFor takes it.
constexpr int kDeadlineMs = 20000;
constexpr auto kShutDownLimit = std::chrono::seconds(20);

// A menu item with no name or tip whose action the screen carries out itself, such as Cut, Copy or
// Paste.
MenuItem standard(std::string text, StandardAction action, int id) {
    MenuItem made = menuItem("", std::move(text), "", id);
    made.action = action;
    return made;
}

}  // namespace

bool eventually(const std::function<bool()>& condition) {
    // qWaitFor keeps processing GUI events while it polls, so queued work from procedure threads
    // reaches the widgets.
    return QTest::qWaitFor(condition, kDeadlineMs);
}

void WindowProcedure::start(WindowDescription description) {
    // The lambda takes its own copy of the description, because the caller's description may be
    // gone before the thread runs; a failed start fails the test.
    ASSERT_TRUE(startProcedure(description.procedure, 0,
                               [this, description = std::move(description)] { run(description); }));
}

void WindowProcedure::run(const WindowDescription& description) {
    BindingScope scope;
    if (beforeOpen) {
        beforeOpen();
    }
    Window window(description);
    // accept() returning kEventNone ends the loop, which covers a window closed from outside.
    for (Event e = window.accept(); e.code != kEventNone; e = window.accept()) {
        // Logged once handled, so what the handler notes is there when the test sees the event.
        if (onEvent) {
            onEvent(window, e);
        }
        // Logged after the handler, so notes and window changes made for this event come before
        // the test can see it.
        log(window, e);
        if (e.code == kEventRejected) {
            // A rejected control gets the focus back, so the person can correct it.
            window.select(e.control);
        }
        if (e.code == kEventCloseWindow || e.code == kEventCloseDown) {
            // The break comes after logging, so tests waiting for a close code such as "513" still
            // see it.
            break;
        }
    }
}

void WindowProcedure::log(const Window& window, const Event& event) {
    std::string entry = std::to_string(event.code);
    // The control's name wins; a control that is not described but nonzero logs its number, e.g.
    // "3001" for the first toolbar button; a zero control logs only the code.
    if (const auto* described = window.describe(event.control)) {
        entry += ":" + described->name;
    } else if (event.control != 0) {
        entry += ":" + std::to_string(event.control);
    }
    // The entry is built before locking, so the lock only covers the push.
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(entry));
}

std::vector<std::string> WindowProcedure::events() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the test never iterates a vector the procedure thread is appending to.
    return events_;
}

bool WindowProcedure::saw(const std::string& event) const {
    return count(event) > 0;
}

std::size_t WindowProcedure::count(const std::string& event) const {
    std::lock_guard lock(mutex_);
    // Only exact matches count: "513" does not match "513:?Aceptar".
    return static_cast<std::size_t>(std::count(events_.begin(), events_.end(), event));
}

void WindowProcedure::note(std::string text) {
    std::lock_guard lock(mutex_);
    notes_.push_back(std::move(text));
}

std::vector<std::string> WindowProcedure::notes() const {
    std::lock_guard lock(mutex_);
    return notes_;
}

void QtScreenTest::SetUp() {
    desktop = QtDesktop::install();
}

void QtScreenTest::TearDown() {
    // Every procedure must end within the limit; uninstall runs even if one did not.
    EXPECT_TRUE(desktop->shutDown(kShutDownLimit)) << "a procedure did not end";
    desktop->uninstall();
}

QMainWindow* shownFrame() {
    const auto frames = shownTopLevels<QMainWindow>();
    // The first visible QMainWindow counts as the frame.
    return frames.isEmpty() ? nullptr : frames.front();
}

QMdiSubWindow* subWindow(const QString& title) {
    QMainWindow* frame = shownFrame();
    // Sub-windows are only looked for when the frame's central widget is a QMdiArea.
    auto* area = frame != nullptr ? qobject_cast<QMdiArea*>(frame->centralWidget()) : nullptr;
    if (area == nullptr) {
        return nullptr;
    }
    const auto windows = area->subWindowList();
    const auto found = std::find_if(windows.begin(), windows.end(), [&](QMdiSubWindow* window) {
        // A hidden sub-window with the same title is skipped, so a closing window is not found.
        return window->windowTitle() == title && window->isVisible();
    });
    return found == windows.end() ? nullptr : *found;
}

ControlDescription control(std::string name, ControlKind kind, std::string text, std::string use,
                           std::string picture) {
    ControlDescription made;
    made.name = std::move(name);
    made.kind = kind;
    made.text = std::move(text);
    made.use = std::move(use);
    made.picture = std::move(picture);
    return made;
}

MenuItem menuItem(std::string name, std::string text, std::string tip, int id,
                  std::vector<MenuItem> items) {
    MenuItem made;
    made.name = std::move(name);
    made.text = std::move(text);
    made.tip = std::move(tip);
    made.id = id;
    made.items = std::move(items);
    return made;
}

MenuItem menuSeparator() {
    MenuItem made;
    made.separator = true;
    return made;
}

WindowDescription frameDescription() {
    WindowDescription frame;
    frame.kind = WindowKind::Frame;
    frame.title = "Registro de Empresas";
    frame.procedure = "Marco";
    frame.background = "fondo-sw-1.0.jpg";
    MenuItem tile = menuItem("?Mosaico", "&Mosaico", "Ordena las ventanas en mosaico", 2202);
    tile.action = StandardAction::Tile;
    MenuItem print = menuItem("?Imprimir", "&Imprimir", "Imprime la ficha", 2103);
    // Disabled, so tests can check that a disabled item stays in the menu.
    print.disabled = true;
    frame.menu = {
        menuItem("?Archivo", "&Archivo", "", 2100,
                 {menuItem("?Nueva", "&Nueva empresa", "Agrega una empresa", 2101), menuSeparator(),
                  print, menuItem("?Salir", "&Salir", "Termina el programa", 2104)}),
        menuItem("?Ventana", "&Ventana", "", 2200, {tile}),
        menuItem("?Edicion", "&Edición", "", 2300,
                 {standard("Cor&tar", StandardAction::Cut, 2301),
                  standard("&Copiar", StandardAction::Copy, 2302),
                  standard("&Pegar", StandardAction::Paste, 2303)}),
    };
    const std::vector<std::string> buttons = {
        "Insertar", "Cambiar",         "Borrar",         "Seleccionar", "Ultimo",
        "Primero",  "PaginaSiguiente", "PaginaAnterior", "Siguiente",   "Anterior",
        "Buscar",   "Repetir",         "Ayuda"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ControlDescription button = control("?" + buttons[i], ControlKind::Button);
        button.tip = buttons[i];
        // Ids run from 3001 for "Insertar" to 3013 for "Ayuda", in list order.
        button.id = 3001 + static_cast<int>(i);
        frame.toolbar.push_back(std::move(button));
    }
    return frame;
}

}  // namespace zev::testing
