#pragma once
// Where the user manual delivered with the program is: the folder in ZEV_MANUAL_DIR, else the
// one the program was built with.

#include <string>

namespace zev {

// The manual's address, opened at `section` (an anchor of its page) when not empty.
std::string userManualAddress(const std::string& section);

}  // namespace zev
