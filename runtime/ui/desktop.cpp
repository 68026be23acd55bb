/*
 * Holds the one installed Desktop behind a mutex; installDesktop swaps it in and returns the
 * previous one, and currentDesktop throws std::logic_error while none is installed.
 */
#include "runtime/ui/desktop.h"

#include <mutex>
#include <stdexcept>

namespace zev {
namespace {

std::mutex installedMutex;
std::shared_ptr<Desktop> installed;

}  // namespace

std::shared_ptr<Desktop> installDesktop(std::shared_ptr<Desktop> desktop) {
    std::lock_guard lock(installedMutex);
    std::swap(installed, desktop);
    return desktop;
}

std::shared_ptr<Desktop> currentDesktop() {
    std::lock_guard lock(installedMutex);
    if (!installed) {
        throw std::logic_error("no desktop installed for the windows");
    }
    return installed;
}

}  // namespace zev
