/*
 * Shows the help text of the stored topic. Init copies G:CLAVEAYUDA under the globals lock and
 * keys the Ayudas record with its first 20 characters. It then fetches the row and binds the
 * buffer for this thread before opening the layout. Release closes the Ayudas relations and leaves
 * the procedure only when the window is not dead. startHelpWindow runs the whole window on a
 * thread of its own.
 */
#include "common/help_window.h"

#include <mutex>

#include "common/window_layouts.h"
#include "dictionary/globals.h"
#include "dictionary/tables/lookups.h"
#include "dictionary/thread_tables.h"
#include "framework/procedure_table.h"
#include "runtime/core/text.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

constexpr std::size_t kHelpStack = 25000;
// Only this many characters of the topic key the lookup, so "Cuentas" followed by padding and more
// words finds the same row as "Cuentas".
constexpr std::size_t kTopicChars = 20;

}  // namespace

Level HelpWindow::Init() {
    WindowController::Init();
    errors.EnterProcedure("MostrarAyuda");
    auto& tables = ThreadTables::current();
    tables.relations("Ayudas").Open();
    auto& help = tables.record<AyudasRecord>("Ayudas");
    std::string topic;
    {
        const std::lock_guard lock(GlobalValues::lock());  // a form on another thread may set it
        topic = GlobalValues::values().CLAVEAYUDA.str();
    }
    help.TIPO = text::firstChars(topic, kTopicChars);
    tables.file("Ayudas").Fetch(0);
    Bindings::ofThisThread().bindRecord(tables.buffer("Ayudas"));
    Open(windowFromLayout(layouts::MostrarAyuda));
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    return Level::Done;
}

Level HelpWindow::Release() {
    // A dead controller skips closing the relations and leaving the procedure, but the base
    // Release still runs.
    if (!dead) {
        ThreadTables::current().relations("Ayudas").Close();
        errors.LeaveProcedure("MostrarAyuda");
    }
    return WindowController::Release();
}

Level startHelpWindow(ErrorManager& errors) {
    return startOnOwnThread(errors, "MostrarAyuda", kHelpStack,
                            [&errors] { HelpWindow(errors).Execute(); });
}

}  // namespace zev
