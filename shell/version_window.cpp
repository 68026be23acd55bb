#include "shell/version_window.h"

#include "dictionary/thread_tables.h"

namespace zev {
namespace {

enum Control : int { kList = 1, kSheet, kTab, kClose };

WindowDescription versionDescription() {
    WindowDescription w;
    w.title = "Browse the Version File";
    w.procedure = "Version";
    w.at = {0, 0, 160, 150};
    ControlDescription sheet;
    sheet.id = kSheet;
    sheet.name = "?CurrentTab";
    sheet.kind = ControlKind::Sheet;
    sheet.at = {4, 4, 152, 120};
    ControlDescription tab;
    tab.id = kTab;
    tab.name = "?Tab:1";
    tab.kind = ControlKind::Tab;
    tab.text = "ClaveVersion";
    tab.parent = "?CurrentTab";
    tab.at = sheet.at;
    ControlDescription list;
    list.id = kList;
    list.name = "?Browse:1";
    list.kind = ControlKind::List;
    list.parent = "?Tab:1";
    list.at = {10, 20, 140, 100};
    list.columns = {{"Version", 40, false}};
    ControlDescription close;
    close.id = kClose;
    close.name = "?Close";
    close.kind = ControlKind::Button;
    close.text = "&Salir";
    close.tip = "Salir";
    close.at = {104, 130, 50, 14};
    w.controls = {sheet, tab, list, close};
    return w;
}

}  // namespace

Level VersionWindow::Init() {
    WindowController::Init();
    errors.EnterProcedure("Version");
    auto& tables = ThreadTables::current();
    Open(versionDescription());
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    AttachToolbar(toolbar_);
    browse_.Init(*this, kList, tables.relations("Version"));
    browse_.AddOrder(0);
    browse_.AddField("VER:VERSION", "@s10", "Version");
    AddButton(kClose, Response::Cancelled);
    RegisterKeys();
    browse_.ResetFromStart();
    browse_.RefreshWindow();
    return Level::Done;
}

Level VersionWindow::Release() {
    if (!dead) {
        errors.LeaveProcedure("Version");
    }
    return WindowController::Release();
}

void runVersionWindow(ErrorManager& errors) {
    VersionWindow(errors).Execute();
}

}  // namespace zev
