/*
 * Init opens the Version window from its layout, attaches the resizer and toolbar, binds a
 * one-column browse of VER:VERSION to the Version relations and a Close button, then fills the
 * list from the start. Release leaves the procedure that Init entered.
 */
#include "shell/version_window.h"

#include "dictionary/thread_tables.h"
#include "runtime/ui/window_layout.h"
#include "shell/window_layouts.h"

namespace zev {

Level VersionWindow::Init() {
    WindowController::Init();
    errors.EnterProcedure("Version");
    auto& tables = ThreadTables::current();
    Open(windowFromLayout(layouts::Version));
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    AttachToolbar(toolbar_);
    browse_.Init(*this, window().control("?Browse:1"), tables.relations("Version"));
    browse_.AddOrder(0);
    browse_.AddField("VER:VERSION", "@s10", "Version");
    AddButton(window().control("?Close"), Response::Cancelled);
    RegisterKeys();
    browse_.ResetFromStart();
    browse_.RefreshWindow();
    return Level::Done;
}

Level VersionWindow::Release() {
    // The Version procedure is left only when the controller is not dead, matching the
    // EnterProcedure call in Init.
    if (!dead) {
        errors.LeaveProcedure("Version");
    }
    return WindowController::Release();
}

Response runVersionWindow(ErrorManager& errors) {
    return VersionWindow(errors).Execute();
}

}  // namespace zev
