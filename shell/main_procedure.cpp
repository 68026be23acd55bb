#include "shell/main_procedure.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bim/bim_procedures.h"
#include "common/common_procedures.h"
#include "dictionary/delivered_data.h"
#include "dictionary/globals.h"
#include "dictionary/thread_tables.h"
#include "framework/error_manager.h"
#include "framework/ini_manager.h"
#include "framework/procedure_table.h"
#include "registry/registry_procedures.h"
#include "runtime/ui/drag_setting.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/window.h"
#include "shell/main_frame.h"
#include "shell/version_window.h"

namespace zev {
namespace {

// The agency's tables are reached through the built-in string unless zev.INI names another
// agency; it is in place before the tables are set up, since their drivers take it from there.
void connectRemoteTables(IniManager& configuration) {
    const std::string owner = configuration.FetchQuiet("Remoto", "Conexion", "");
    GlobalValues::values().IPDOWNER = owner.empty() ? kBuiltInOwner : owner;
    RemoteSettings remote;
    const int timeout = std::atoi(configuration.FetchQuiet("Remoto", "TiempoConexion", "").c_str());
    remote.connectTimeoutSeconds = timeout > 0 ? timeout : remote.connectTimeoutSeconds;
    remote.caFile = configuration.FetchQuiet("Remoto", "CertificadoCA", "");
    ThreadTables::setRemoteSettings(remote);
}

// The procedures the menu and the windows start by name. Menu commands start on threads of
// their own.
void fillProcedureTable(ErrorManager& errors, IniManager& configuration) {
    constexpr std::size_t kCommandStack = 25000;
    addProcedure("Version",
                 {[&errors](Request) { return runVersionWindow(errors); }, true, kCommandStack});
    registerBimProcedures(errors, configuration);
    registerCommonProcedures(errors);
    registerRegistryProcedures(errors, configuration);
}

void loadLookupData(ThreadTables& tables, const ProgramFolders& folders) {
    if (folders.data.empty()) {
        return;
    }
    const DeliveredDataReport report = loadDeliveredData(tables, folders.data, folders.work);
    if (!report.problem.empty()) {
        std::fprintf(stderr, "No se cargaron algunos datos de consulta:\n%s",
                     report.problem.c_str());
    }
}

}  // namespace

void mainProcedure(const ProgramFolders& folders) {
    ErrorManager errors(folders.work);
    IniManager configuration;
    configuration.Init((folders.work / "zev.INI").string());
    connectRemoteTables(configuration);
    ThreadTables& tables = ThreadTables::setUp(errors, folders.work);
    setProcedureThreadHooks([&errors, &folders] { ThreadTables::setUp(errors, folders.work); },
                            [] { ThreadTables::tearDown(); });
    loadLookupData(tables, folders);
    fillProcedureTable(errors, configuration);
    setProgramIcon("azul-24.ico");

    const bool dragWasOn = dragFullWindows();
    GlobalValues::values().ARRASTRECOMPLETO = dragWasOn ? 1 : 0;
    if (dragWasOn) {
        setDragFullWindows(false);
    }
    MainFrame(errors, configuration).Execute();
    if (dragWasOn) {
        setDragFullWindows(true);
    }
    configuration.Release();

    clearProcedures();  // the frame has waited for every other procedure thread
    setProcedureThreadHooks({}, {});
    ThreadTables::tearDown();
    errors.Release();
}

}  // namespace zev
