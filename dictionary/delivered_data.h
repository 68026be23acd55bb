#pragma once
// The lookup data delivered with the program: one comma-separated file per lookup table, named
// after the table's file ("Giro.tps" <- "Giro.csv"), whose header names the fields.

#include <filesystem>
#include <string>

#include "dictionary/thread_tables.h"

namespace zev {

struct DeliveredDataReport {
    int tablesLoaded = 0;
    std::string problem;  // empty when every file loaded; else what went wrong, in Spanish
};

// Loads each delivered file into its table when the working folder has no file for that table
// yet, one transaction per table: a file that cannot be loaded whole leaves no table file behind.
DeliveredDataReport loadDeliveredData(ThreadTables& tables, const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& workFolder);

}  // namespace zev
