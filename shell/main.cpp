// The program's main procedure: sets up the objects every window shares, runs the program and
// releases them again. The working folder is the current directory.

#include <cstdio>

#include "framework/error_manager.h"
#include "framework/ini_manager.h"

int main() {
    zev::ErrorManager errors;
    zev::IniManager configuration;
    configuration.Init("zev.INI");

    std::puts("Registro de Empresas - Versión 1.8 - JUNIO 2019");
    std::puts(
        "El gestor de errores y la configuración (zev.INI) están listos; las tablas y la "
        "ventana principal todavía no forman parte de esta versión.");

    configuration.Release();
    errors.Release();
    return 0;
}
