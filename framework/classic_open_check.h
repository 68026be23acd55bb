#pragma once
// The open check of the report procedures: opens a table and settles every failure through the
// classic error routine, so that a report either has its table open or ends the program.

#include <cstdint>

#include "runtime/tables/table_driver.h"

namespace zev {

// Opens `table` in `mode`: a lock held elsewhere is waited out once ("Recover=10"); a missing
// table is created when `createAllowed`; damaged keys are rebuilt when the user agrees.
// Returns only with the table open.
void CheckOpen(TableDriver& table, std::uint8_t mode = kOpenShared, bool createAllowed = true);

}  // namespace zev
