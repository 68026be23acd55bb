#pragma once
// The local table driver: every table of the dictionary in an SQLite file of its own.

#include <filesystem>
#include <memory>

#include "runtime/core/record.h"
#include "runtime/tables/table_driver.h"

namespace zev {

// A driver for `definition`'s file in `folder` (its name resolved ignoring case, created with
// the dictionary's spelling), reading and writing `buffer`. Nothing is opened until open() or
// create(). The definition and the buffer's storage must outlive the driver, which belongs to
// the calling thread.
std::unique_ptr<TableDriver> makeLocalTable(const TableDefinition& definition, RecordRef buffer,
                                            std::filesystem::path folder);

}  // namespace zev
