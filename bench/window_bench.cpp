// Windows through the Qt screen against the same widgets made directly, in the same run, on the
// offscreen platform (QT_QPA_PLATFORM=offscreen):
//   - a form of 40 entries with pictures, bound to a record of 40 fields, opened from a procedure
//     thread, shown inside the frame until its procedure hears it is active, and closed; next to
//     a QDialog with 40 QLineEdits in a QFormLayout, shown and deleted, and the same widgets in a
//     sub-window of a frame's area, as ours are;
//   - the main frame (menu of 25 items, toolbar of 13 buttons, background) opened from a
//     procedure thread until shown, then closed by its close box; next to a bare QMainWindow with
//     a QMdiArea, shown and deleted, and one with the same menu, toolbar and background.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QToolBar>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "runtime/core/bindings.h"
#include "runtime/core/record_layout.h"
#include "runtime/ui-qt/qt_desktop.h"
#include "runtime/ui/event.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/window.h"

namespace {

// An X-macro that applies F to each (name, type, size) triple: 20 Text fields of 20, 10 Real
// fields of 8 and 10 Date fields of 4, 40 in all.
#define ZEV_FORTY_FIELDS(F) \
    F(T01, Text, 20)        \
    F(T02, Text, 20)        \
    F(T03, Text, 20)        \
    F(T04, Text, 20)        \
    F(T05, Text, 20)        \
    F(T06, Text, 20)        \
    F(T07, Text, 20)        \
    F(T08, Text, 20)        \
    F(T09, Text, 20)        \
    F(T10, Text, 20)        \
    F(T11, Text, 20)        \
    F(T12, Text, 20)        \
    F(T13, Text, 20)        \
    F(T14, Text, 20)        \
    F(T15, Text, 20)        \
    F(T16, Text, 20)        \
    F(T17, Text, 20)        \
    F(T18, Text, 20)        \
    F(T19, Text, 20)        \
    F(T20, Text, 20)        \
    F(N01, Real, 8)         \
    F(N02, Real, 8)         \
    F(N03, Real, 8)         \
    F(N04, Real, 8)         \
    F(N05, Real, 8)         \
    F(N06, Real, 8)         \
    F(N07, Real, 8)         \
    F(N08, Real, 8)         \
    F(N09, Real, 8)         \
    F(N10, Real, 8)         \
    F(D01, Date, 4)         \
    F(D02, Date, 4)         \
    F(D03, Date, 4)         \
    F(D04, Date, 4)         \
    F(D05, Date, 4)         \
    F(D06, Date, 4)         \
    F(D07, Date, 4)         \
    F(D08, Date, 4)         \
    F(D09, Date, 4)         \
    F(D10, Date, 4)
ZEV_DECLARE_RECORD(FortyRecord, "F", ZEV_FORTY_FIELDS, ZEV_NO_MEMOS)

constexpr int kFields = 40;
// The upper bound given to shutDown for the procedures to end, after each desktop benchmark.
constexpr auto kShutDownLimit = std::chrono::seconds(30);

// Text fields and any other type fall to the default "@s20".
const char* pictureOf(zev::FieldType type) {
    switch (type) {
        case zev::FieldType::Real:
            return "@n12.2";
        case zev::FieldType::Date:
            return "@d6";
        default:
            return "@s20";
    }
}

zev::ControlDescription control(std::string name, zev::ControlKind kind, std::string text) {
    zev::ControlDescription made;
    made.name = std::move(name);
    made.kind = kind;
    made.text = std::move(text);
    return made;
}

// Each field gives two controls, 80 in all. There is a prompt whose text is the name followed by a
// colon, and an entry whose use is the qualified name, which ties it to that field of the record
// bound on the procedure's thread.
zev::WindowDescription fortyFieldForm() {
    zev::WindowDescription form;
    form.title = "Cuarenta campos";
    form.procedure = "Cuarenta";
    const auto& layout = FortyRecord::layout();
    for (std::size_t i = 0; i < layout.fields().size(); ++i) {
        const std::string name = layout.qualifiedName(i);
        form.controls.push_back(control("?Prompt" + name, zev::ControlKind::Prompt, name + ":"));
        zev::ControlDescription entry = control("?" + name, zev::ControlKind::Entry, "");
        entry.use = name;
        entry.picture = pictureOf(layout.fields()[i].type);
        form.controls.push_back(std::move(entry));
    }
    return form;
}

zev::MenuItem item(std::string text, zev::StandardAction action = zev::StandardAction::None,
                   std::vector<zev::MenuItem> items = {}) {
    zev::MenuItem made;
    made.text = std::move(text);
    // The tip repeats the item's text.
    made.tip = made.text;
    made.action = action;
    made.items = std::move(items);
    return made;
}

// 25 items: 5 menus of 4 items each, a submenu of 3 and a separator.
zev::WindowDescription frame() {
    using zev::StandardAction;
    zev::WindowDescription made;
    made.kind = zev::WindowKind::Frame;
    made.title = "Registro de Empresas";
    made.background = "fondo-sw-1.0.jpg";
    zev::MenuItem separator;
    separator.separator = true;
    made.menu = {
        item("&Archivo", StandardAction::None,
             {item("&Nueva"), item("&Abrir"), separator, item("&Imprimir"), item("&Salir")}),
        item("&Edición", StandardAction::None,
             {item("Cor&tar", StandardAction::Cut), item("&Copiar", StandardAction::Copy),
              item("&Pegar", StandardAction::Paste), item("&Buscar")}),
        item("&Tablas", StandardAction::None,
             {item("&Regiones"), item("&Comunas"), item("&Giros"),
              item("&Otras", StandardAction::None,
                   {item("&Bancos"), item("&Monedas"), item("&Países")})}),
        item("&Ventana", StandardAction::None,
             {item("&Mosaico", StandardAction::Tile), item("&Cascada", StandardAction::Cascade),
              item("&Iconos", StandardAction::ArrangeIcons)}),
    };
    // There are 13 buttons, with ids 3001 to 3013 and names "?B3001" to "?B3013".
    for (int button = 3001; button <= 3013; ++button) {
        zev::ControlDescription tool =
            control("?B" + std::to_string(button), zev::ControlKind::Button, "");
        tool.id = button;
        tool.tip = "Botón " + std::to_string(button);
        made.toolbar.push_back(std::move(tool));
    }
    return made;
}

// Turns of a procedure thread driven by the benchmark's loop on the GUI thread.
class Turns {
public:
    // Each call adds one turn, and it wakes a procedure thread blocked in take.
    void give() {
        std::lock_guard lock(mutex_);
        ++given_;
        changed_.notify_all();
    }
    // On the procedure's thread: false once stopped.
    bool take() {
        std::unique_lock lock(mutex_);
        // This waits until a turn has been given that is not yet taken, or until stop. taken_ is
        // counted even when stopped, but false is returned then, so the procedure leaves its loop.
        changed_.wait(lock, [&] { return stopped_ || given_ > taken_; });
        ++taken_;
        return !stopped_;
    }
    // Also wakes the GUI thread's loop, waiting for events.
    void finish() {
        {
            std::lock_guard lock(mutex_);
            ++finished_;
        }
        // An empty queued call posts an event to the GUI thread, so processEvents with
        // WaitForMoreEvents returns and waitOnGui checks its condition again.
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    }
    // True once every turn given has been finished. For example, after three gives and three
    // finishes.
    bool allFinished() const {
        std::lock_guard lock(mutex_);
        return finished_ == given_;
    }
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    long given_ = 0;
    long taken_ = 0;
    long finished_ = 0;
    bool stopped_ = false;
};

// The condition is checked again only after some event arrives. Turns::finish posts one for that
// reason.
void waitOnGui(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Returns the first visible top-level QMainWindow, or null when none is shown.
QMainWindow* shownFrame() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<QMainWindow*>(widget); frame && frame->isVisible()) {
            return frame;
        }
    }
    return nullptr;
}

// The frame's procedure: holds the frame open until close-down or its close box.
void runFrame() {
    // The frame stays open while events arrive and closes when the Window goes out of scope. That
    // happens on close-down, on its close box, or when accept returns kEventNone.
    zev::Window window(frame());
    for (zev::Event e = window.accept(); e.code != zev::kEventNone; e = window.accept()) {
        if (e.code == zev::kEventCloseDown || e.code == zev::kEventCloseWindow) {
            break;
        }
    }
}

void formThroughQtDesktop(benchmark::State& state) {
    const auto desktop = zev::QtDesktop::install();
    // The frame is started once, outside the timed loop, so the form's sub-windows have an area to
    // open in.
    zev::startProcedure("Marco", 0, runFrame);
    waitOnGui([] { return shownFrame() != nullptr; });
    auto* area = shownFrame()->findChild<QMdiArea*>();
    Turns turns;
    zev::startProcedure("Cuarenta", 0, [&turns] {
        // The record is bound once per thread, outside the loop, so each turn only opens and
        // closes the form.
        zev::RecordBuffer<FortyRecord> record;
        record->T01 = "Peña y Compañía";
        record->N01 = 1234.5;
        zev::BindingScope scope;
        zev::Bindings::ofThisThread().bindRecord(record.ref());
        const zev::WindowDescription form = fortyFieldForm();
        while (turns.take()) {
            {
                zev::Window window(form);
                // The loop spins on accept until the form is active, meaning it has been shown.
                while (window.accept().code != zev::kEventGainFocus) {
                }
            }
            // The Window was destroyed at the end of the block above, before the turn is counted.
            // The GUI thread also waits for the area to hold no sub-window.
            turns.finish();
        }
    });
    for (auto _ : state) {
        turns.give();
        waitOnGui([&] { return turns.allFinished() && area->subWindowList().isEmpty(); });
    }
    // stop releases the form's thread from take. shutDown then has up to kShutDownLimit for the
    // procedures, the frame's among them, to end.
    turns.stop();
    desktop->shutDown(kShutDownLimit);
    desktop->uninstall();
}

void fillForm(QWidget& form) {
    // The layout is parented to form, and addRow reparents each label and line edit, so deleting
    // the form deletes all of them.
    auto* rows = new QFormLayout(&form);
    for (int i = 0; i < kFields; ++i) {
        rows->addRow(QStringLiteral("Campo %1:").arg(i + 1), new QLineEdit(QStringLiteral("x")));
    }
}

void formAsPlainDialog(benchmark::State& state) {
    for (auto _ : state) {
        auto* dialog = new QDialog;
        fillForm(*dialog);
        dialog->show();
        // A single pass of processEvents lets Qt handle the show before the dialog and its
        // children are deleted.
        QCoreApplication::processEvents();
        delete dialog;
    }
}

// The same widgets inside a frame's area, as ours are, without a top-level window of their own.
void formAsPlainSubWindow(benchmark::State& state) {
    // The frame and its area are made and shown once, outside the loop, so only the sub-window's
    // cost is timed.
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.show();
    for (auto _ : state) {
        auto* form = new QWidget;
        fillForm(*form);
        QMdiSubWindow* window = area->addSubWindow(form);
        window->show();
        QCoreApplication::processEvents();
        // addSubWindow makes form a child of the sub-window, so deleting the sub-window deletes
        // the form and its fields.
        delete window;
    }
}

void frameThroughQtDesktop(benchmark::State& state) {
    const auto desktop = zev::QtDesktop::install();
    Turns turns;
    zev::startProcedure("Marco", 0, [&turns] {
        // Each turn runs the frame procedure once. The GUI thread then waits for the frame to
        // show, closes it, and waits for the turn to finish with no frame visible.
        while (turns.take()) {
            runFrame();
            turns.finish();
        }
    });
    for (auto _ : state) {
        turns.give();
        waitOnGui([] { return shownFrame() != nullptr; });
        shownFrame()->close();  // its procedure hears the close box and closes it
        waitOnGui([&] { return turns.allFinished() && shownFrame() == nullptr; });
    }
    turns.stop();
    desktop->shutDown(kShutDownLimit);
    desktop->uninstall();
}

void frameAsPlainMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        // The bare window has only a central QMdiArea, for comparison with the full one below.
        auto* window = new QMainWindow;
        window->setCentralWidget(new QMdiArea);
        window->resize(1024, 700);
        window->show();
        QCoreApplication::processEvents();
        delete window;
    }
}

// The same menu, toolbar and background as the frame's, made directly.
void frameAsPlainFullMainWindow(benchmark::State& state) {
    const QString background = QStringLiteral(":/images/fondo-sw-1.0.svg");
    for (auto _ : state) {
        auto* window = new QMainWindow;
        auto* area = new QMdiArea;
        window->setCentralWidget(area);
        // frame() is rebuilt inside the timed loop. The menu is built two levels deep, which
        // covers the "&Otras" submenu.
        for (const zev::MenuItem& top : frame().menu) {
            QMenu* menu = window->menuBar()->addMenu(QString::fromStdString(top.text));
            for (const zev::MenuItem& entry : top.items) {
                if (entry.items.empty()) {
                    menu->addAction(QString::fromStdString(entry.text));
                    continue;
                }
                QMenu* submenu = menu->addMenu(QString::fromStdString(entry.text));
                for (const zev::MenuItem& leaf : entry.items) {
                    submenu->addAction(QString::fromStdString(leaf.text));
                }
            }
        }
        QToolBar* toolbar = window->addToolBar(QStringLiteral("Herramientas"));
        // There are 13 icons, one for each button of the frame's toolbar.
        for (const char* icon : {"insertar", "cambiar", "borrar", "seleccionar", "ultimo",
                                 "primero", "pagina-siguiente", "pagina-anterior", "siguiente",
                                 "anterior", "buscar", "repetir", "ayuda"}) {
            toolbar->addAction(QIcon(QStringLiteral(":/images/%1.svg").arg(icon)), icon);
        }
        window->resize(1024, 700);
        window->show();
        // The pixmap is sized from the viewport after show and resize. It is then rendered from
        // the SVG resource and set as the area's background.
        QPixmap picture(area->viewport()->size());
        QPainter painter(&picture);
        QSvgRenderer(background).render(&painter);
        area->setBackground(picture);
        QCoreApplication::processEvents();
        delete window;
    }
}

}  // namespace

// The iteration counts are fixed, so each window benchmark runs the same number of opens.
BENCHMARK(formThroughQtDesktop)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(formAsPlainDialog)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(formAsPlainSubWindow)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(frameThroughQtDesktop)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(frameAsPlainMainWindow)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(frameAsPlainFullMainWindow)->Unit(benchmark::kMillisecond)->Iterations(100);

// The QApplication is made on the main thread, which is the GUI thread the benchmarks run on.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The QApplication is made after benchmark::Initialize has taken its flags from argc and argv.
    QApplication application(argc, argv);
    // Closing the last visible window, as the frame benchmarks do on every iteration, must not
    // make the application quit.
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
