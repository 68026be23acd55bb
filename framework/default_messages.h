#pragma once
// The error manager's default message table, as the packed block it loads at start:
// a 16-bit row count, then per row a 16-bit identifier, a level byte, the title and the text,
// each a string of Windows-1252 bytes behind one length byte. Numbers are little-endian.

#include <vector>

namespace zev {

const std::vector<unsigned char>& defaultMessageBlock();

}  // namespace zev
