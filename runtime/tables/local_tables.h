#pragma once
// The local table driver: every table of the dictionary in an SQLite file of its own.
//
// Sharing: the high bits of an open mode are kept with locks on a side file beside the table,
// "<file>-share", owned by the open's own file description (see table_gate.h). Every open holds
// the side file's open byte shared, or exclusively when it denies all; every write holds its
// write byte shared while it runs, and an open that denies writing (or all) holds that byte
// exclusively while it stays open. So, while a table is open denying writes, the writes of every
// other connection (another driver, thread or process) wait their busy wait and get 32, and
// denying all, so do their opens; reads are not touched. A deny is had at open, within the
// opener's busy wait, when no other connection is writing (denying all: has the table open) and
// none denies; else the open gives 32. The holder reads and writes as usual, through its own
// transaction too. Closing gives the locks back, and the system does when the process dies.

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
