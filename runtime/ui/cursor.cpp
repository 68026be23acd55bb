/*
 * Counts BusyCursor nesting per thread and calls the handler, which is shared by all threads, only
 * on the outermost construction and destruction.
 */
#include "runtime/ui/cursor.h"

#include <mutex>

namespace zev {
namespace {

std::mutex handlerMutex;
std::function<void(CursorShape)> installedHandler;
thread_local int busyDepth = 0;

void show(CursorShape shape) {
    std::function<void(CursorShape)> handler;
    {
        std::lock_guard lock(handlerMutex);
        // Copies the handler under the lock and calls it outside it, so a handler may call
        // setCursorHandler itself without deadlocking on the mutex.
        handler = installedHandler;
    }
    if (handler) {
        handler(shape);
    }
}

}  // namespace

std::function<void(CursorShape)> setCursorHandler(std::function<void(CursorShape)> handler) {
    std::lock_guard lock(handlerMutex);
    std::swap(installedHandler, handler);
    return handler;
}

BusyCursor::BusyCursor() {
    if (busyDepth++ == 0) {
        show(CursorShape::Busy);
    }
}

BusyCursor::~BusyCursor() {
    if (--busyDepth == 0) {
        show(CursorShape::Normal);
    }
}

}  // namespace zev
