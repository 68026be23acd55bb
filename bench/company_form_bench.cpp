// The company form opened through the Qt screen against the same widgets made directly, in the
// same run, on the offscreen platform (QT_QPA_PLATFORM=offscreen):
//   - the company form as the company list runs it for a new company: on a procedure thread with
//     its tables (the lookup data delivered with the program in a fresh folder), read from its
//     layout, shown inside the frame, and closed by its close box once on the screen;
//   - next to the same window made with plain Qt widgets in a sub-window of a frame's area: a
//     sheet of nine tabs, each control of the layout as the widget it shows as, at its place in
//     dialog units, shown and deleted.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "common/common_procedures.h"
#include "dictionary/delivered_data.h"
#include "dictionary/thread_tables.h"
#include "framework/error_manager.h"
#include "framework/ini_manager.h"
#include "framework/procedure_table.h"
#include "registry/registry_procedures.h"
#include "registry/window_layouts.h"
#include "runtime/ui-qt/dialog_units.h"
#include "runtime/ui-qt/qt_desktop.h"
#include "runtime/ui/event.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/window.h"
#include "runtime/ui/window_layout.h"

namespace {

constexpr auto kShutDownLimit = std::chrono::seconds(30);
constexpr const char* kFormTitle = "Agregar";

// A new folder under the temporary directory, removed when the value goes.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zev-company-form-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Turns of a procedure thread driven by the benchmark's loop on the GUI thread.
class Turns {
public:
    void give() {
        std::lock_guard lock(mutex_);
        ++given_;
        changed_.notify_all();
    }
    // On the procedure's thread: false once stopped.
    bool take() {
        std::unique_lock lock(mutex_);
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
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    }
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

void waitOnGui(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

QMainWindow* shownFrame() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<QMainWindow*>(widget); frame && frame->isVisible()) {
            return frame;
        }
    }
    return nullptr;
}

QMdiSubWindow* shownForm(QMdiArea& area) {
    for (QMdiSubWindow* window : area.subWindowList()) {
        if (window->isVisible() && window->windowTitle() == kFormTitle) {
            return window;
        }
    }
    return nullptr;
}

// The frame's procedure: holds the frame open until close-down or its close box.
void runFrame() {
    zev::WindowDescription frame;
    frame.kind = zev::WindowKind::Frame;
    frame.title = "Registro de Empresas";
    frame.at = {0, 0, 640, 400};
    zev::Window window(frame);
    for (zev::Event e = window.accept(); e.code != zev::kEventNone; e = window.accept()) {
        if (e.code == zev::kEventCloseDown || e.code == zev::kEventCloseWindow) {
            break;
        }
    }
}

void companyFormThroughQtDesktop(benchmark::State& state) {
    TempFolder folder;
    zev::ErrorManager errors(folder.path());
    zev::IniManager configuration(folder.path() / "registry.ini");
    configuration.Init((folder.path() / "zev.INI").string());
    zev::ThreadTables& tables = zev::ThreadTables::setUp(errors, folder.path());
    const auto delivered = zev::loadDeliveredData(
        tables, std::filesystem::path(ZEV_SOURCE_DIR) / "data", folder.path());
    if (!delivered.problem.empty()) {
        state.SkipWithError(delivered.problem.c_str());
        return;
    }
    zev::setProcedureThreadHooks([&] { zev::ThreadTables::setUp(errors, folder.path()); },
                                 [] { zev::ThreadTables::tearDown(); });
    zev::registerCommonProcedures(errors);
    zev::registerRegistryProcedures(errors, configuration);

    const auto desktop = zev::QtDesktop::install();
    zev::startProcedure("Marco", 0, runFrame);
    waitOnGui([] { return shownFrame() != nullptr; });
    auto* area = shownFrame()->findChild<QMdiArea*>();
    Turns turns;
    zev::startProcedure("RegistroEmpresa", 0, [&] {
        auto& companies = zev::ThreadTables::current().relations("Empresas");
        companies.Open();  // as the company list has them open
        while (turns.take()) {
            zev::callProcedure(errors, "FichaEmpresas", zev::Request::Insert);
            turns.finish();
        }
        companies.Close();
    });
    for (auto _ : state) {
        turns.give();
        waitOnGui([&] { return shownForm(*area) != nullptr; });
        shownForm(*area)->close();  // its procedure hears the close box and closes it
        waitOnGui([&] { return turns.allFinished() && area->subWindowList().isEmpty(); });
    }
    turns.stop();
    desktop->shutDown(kShutDownLimit);
    desktop->uninstall();
    zev::clearProcedures();
    zev::setProcedureThreadHooks({}, {});
    configuration.Release();
    zev::ThreadTables::tearDown();
}

// Each control of the layout as the plain widget it shows as, at its place, inside what holds it.
QWidget* plainWidget(const zev::ControlDescription& control, QWidget* parent) {
    const QString text = QString::fromStdString(control.text);
    switch (control.kind) {
        case zev::ControlKind::Prompt:
            return new QLabel(text, parent);
        case zev::ControlKind::Image: {
            auto* image = new QLabel(parent);
            if (!control.text.empty()) {
                const QString file = QStringLiteral(":/images/") + text;
                image->setPixmap(QIcon(file).pixmap(control.at.width, control.at.height));
            }
            return image;
        }
        case zev::ControlKind::Check:
            return new QCheckBox(text, parent);
        case zev::ControlKind::Radio:
            return new QRadioButton(text, parent);
        case zev::ControlKind::Option:
        case zev::ControlKind::Group:
            return new QGroupBox(text, parent);
        case zev::ControlKind::Text:
            return new QPlainTextEdit(parent);
        case zev::ControlKind::Button: {
            auto* button = new QPushButton(text, parent);
            if (!control.icon.empty()) {
                button->setIcon(
                    QIcon(QStringLiteral(":/images/") + QString::fromStdString(control.icon)));
            }
            return button;
        }
        case zev::ControlKind::Sheet:
            return new QTabWidget(parent);
        case zev::ControlKind::List: {
            auto* list = new QTableView(parent);
            auto* model = new QStandardItemModel(0, static_cast<int>(control.columns.size()), list);
            for (std::size_t c = 0; c < control.columns.size(); ++c) {
                model->setHeaderData(static_cast<int>(c), Qt::Horizontal,
                                     QString::fromStdString(control.columns[c].header));
            }
            list->setModel(model);
            return list;
        }
        default:
            return new QLineEdit(parent);
    }
}

QWidget* plainCompanyForm(const zev::WindowDescription& description) {
    auto* form = new QWidget;
    form->setWindowTitle(kFormTitle);
    const zev::DialogUnits units(form->font());
    std::map<std::string, QWidget*> holders;
    for (const zev::ControlDescription& control : description.controls) {
        const auto holder = holders.find(control.parent);
        QWidget* parent = holder == holders.end() ? form : holder->second;
        if (control.kind == zev::ControlKind::Tab) {
            auto* page = new QWidget;
            static_cast<QTabWidget*>(parent)->addTab(page, QString::fromStdString(control.text));
            holders[control.name] = page;
            continue;
        }
        QWidget* widget = plainWidget(control, parent);
        widget->setGeometry(units.pixels(control.at));
        widget->setHidden(control.hidden);
        if (!control.name.empty()) {
            holders[control.name] = widget;
        }
    }
    form->resize(units.x(description.at.width), units.y(description.at.height));
    return form;
}

void companyFormAsPlainSubWindow(benchmark::State& state) {
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.show();
    const zev::WindowDescription description = zev::windowFromLayout(zev::layouts::FichaEmpresas);
    for (auto _ : state) {
        QMdiSubWindow* window = area->addSubWindow(plainCompanyForm(description));
        window->show();
        QCoreApplication::processEvents();
        delete window;
    }
}

}  // namespace

BENCHMARK(companyFormThroughQtDesktop)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(companyFormAsPlainSubWindow)->Unit(benchmark::kMillisecond)->Iterations(100);

// The QApplication is made on the main thread, which is the GUI thread the benchmarks run on.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
