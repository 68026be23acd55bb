// The program's main procedure: sets up the objects every window shares, runs the program and
// releases them again. The working folder is the current directory; the lookup data delivered
// with the program is read from the folder named by ZEV_DATA_DIR.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dictionary/delivered_data.h"
#include "dictionary/globals.h"
#include "dictionary/thread_tables.h"
#include "framework/error_manager.h"
#include "framework/ini_manager.h"

int main() {
    const std::filesystem::path workFolder = std::filesystem::current_path();
    zev::ErrorManager errors;
    zev::IniManager configuration;
    configuration.Init("zev.INI");
    // The agency's tables are reached through this string unless zev.INI names another agency;
    // it is in place before the tables are set up, since their drivers take it from there.
    const std::string owner = configuration.FetchQuiet("Remoto", "Conexion", "");
    zev::GlobalValues::values().IPDOWNER = owner.empty() ? zev::kBuiltInOwner : owner;
    zev::RemoteSettings remote;
    const int timeout = std::atoi(configuration.FetchQuiet("Remoto", "TiempoConexion", "").c_str());
    remote.connectTimeoutSeconds = timeout > 0 ? timeout : remote.connectTimeoutSeconds;
    remote.caFile = configuration.FetchQuiet("Remoto", "CertificadoCA", "");
    zev::ThreadTables::setRemoteSettings(remote);
    zev::ThreadTables& tables = zev::ThreadTables::setUp(errors, workFolder);

    std::puts("Registro de Empresas - Versión 1.8 - JUNIO 2019");
    if (const char* dataFolder = std::getenv("ZEV_DATA_DIR")) {
        const zev::DeliveredDataReport report =
            zev::loadDeliveredData(tables, dataFolder, workFolder);
        if (report.tablesLoaded > 0) {
            std::printf("Tablas de consulta cargadas: %d\n", report.tablesLoaded);
        }
        if (!report.problem.empty()) {
            std::fprintf(stderr, "No se cargaron algunos datos de consulta:\n%s",
                         report.problem.c_str());
        }
    }
    std::puts(
        "Las tablas están listas; la ventana principal todavía no forma parte de esta "
        "versión.");

    zev::ThreadTables::tearDown();
    configuration.Release();
    errors.Release();
    return 0;
}
