#pragma once
// The program's main procedure: sets up what every window shares, runs the main frame until the
// user leaves it, and releases everything again. It runs on the first procedure thread.

#include <filesystem>

namespace zev {

struct ProgramFolders {
    std::filesystem::path work;  // the tables and zev.INI
    std::filesystem::path data;  // the delivered lookup data; empty for none
};

void mainProcedure(const ProgramFolders& folders);

}  // namespace zev
