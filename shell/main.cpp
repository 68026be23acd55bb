// The program: the Qt screen, and the main procedure on the working folder (the current
// directory), with the lookup data delivered with the program read from the folder named by
// ZEV_DATA_DIR.

#include <cstdlib>
#include <filesystem>

#include "runtime/ui-qt/qt_desktop.h"
#include "shell/main_procedure.h"

int main(int argc, char** argv) {
    zev::ProgramFolders folders;
    folders.work = std::filesystem::current_path();
    if (const char* data = std::getenv("ZEV_DATA_DIR")) {
        folders.data = data;
    }
    return zev::runWithQtDesktop(argc, argv, [folders] { zev::mainProcedure(folders); });
}
