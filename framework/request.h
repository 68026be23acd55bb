#pragma once
// What a procedure is asked to do, and what it answers.

#include <cstdint>

namespace zev {

enum class Request : std::uint8_t {
    None = 0,
    Insert = 1,
    Change = 2,
    Delete = 3,
    Select = 4,  // a list used to choose a record
    Print = 5,
    View = 6,  // a read-only form
    SaveAndStay = 7,
};

enum class Response : std::uint8_t {
    None = 0,
    Completed = 1,
    Cancelled = 2,
};

// The request a caller sets before it runs a procedure on the same thread.
Request globalRequest();
void setGlobalRequest(Request request);

}  // namespace zev
