#pragma once
// The mouse cursor of the calling thread's windows. Long work shows the busy cursor through
// BusyCursor; the windows backend installs what changes it, and without one nothing happens.

#include <functional>

namespace zev {

enum class CursorShape { Normal, Busy };

// Installs the function that shows a cursor shape, for every thread; returns the previous one.
std::function<void(CursorShape)> setCursorHandler(std::function<void(CursorShape)> handler);

// Shows the busy cursor while it lives; nested ones change nothing until the outermost ends.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace zev
