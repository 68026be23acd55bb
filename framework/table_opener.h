#pragma once
// How a file manager opens and closes its driver table physically.
//
// A table of one thread is opened and closed as asked. A table shared by all threads is opened
// physically by the first user and closed by the last, under one lock per table.

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/tables/table_driver.h"

namespace zev {

class TableOpener {
public:
    virtual ~TableOpener() = default;
    // Driver codes; "already open" counts as success.
    virtual int Open(TableDriver& table, std::uint8_t mode) = 0;
    virtual int Close(TableDriver& table) = 0;
};

std::unique_ptr<TableOpener> makeThreadOpener();
// Every opener made for the same `tableKey` shares one usage count.
std::unique_ptr<TableOpener> makeSharedOpener(const std::string& tableKey);

}  // namespace zev
