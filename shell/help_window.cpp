/*
 * Shows the help text for the topic in CLAVEAYUDA in a resizable, read-only window on a procedure
 * thread of its own. Init opens the help table, fetches the topic and binds the record before
 * opening the window, and Release closes the table again.
 */
#include "shell/help_window.h"

#include "dictionary/globals.h"
#include "dictionary/tables/lookups.h"
#include "dictionary/thread_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/procedure_thread.h"

namespace zev {
namespace {

constexpr std::size_t kHelpStack = 25000;
// The topic key keeps only its first 20 characters; a 25-character topic is cut to 20.
constexpr std::size_t kTopicChars = 20;

WindowDescription helpDescription() {
    WindowDescription w;
    w.title = "Ayuda";
    w.procedure = "MostrarAyuda";
    w.at = {0, 0, 300, 200};
    ControlDescription text;
    text.name = "?AYU:AYUDA";
    text.kind = ControlKind::Text;
    text.use = "AYU:AYUDA";
    text.readOnly = true;
    // A 4-unit margin on each side: 4 + 292 + 4 = 300 wide and 4 + 192 + 4 = 200 high.
    text.at = {4, 4, 292, 192};
    w.controls = {text};
    return w;
}

}  // namespace

Level HelpWindow::Init() {
    WindowController::Init();
    errors.EnterProcedure("MostrarAyuda");
    auto& tables = ThreadTables::current();
    tables.relations("Ayudas").Open();
    auto& help = tables.record<AyudasRecord>("Ayudas");
    const std::string topic = GlobalValues::values().CLAVEAYUDA.str();
    help.TIPO = text::firstChars(topic, kTopicChars);
    tables.file("Ayudas").Fetch(0);
    Bindings::ofThisThread().bindRecord(tables.buffer("Ayudas"));
    Open(helpDescription());
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    return Level::Done;
}

Level HelpWindow::Release() {
    if (!dead) {
        ThreadTables::current().relations("Ayudas").Close();
        errors.LeaveProcedure("MostrarAyuda");
    }
    return WindowController::Release();
}

void startHelpWindow(ErrorManager& errors) {
    startProcedure("MostrarAyuda", kHelpStack, [&errors] { HelpWindow(errors).Execute(); });
}

}  // namespace zev
