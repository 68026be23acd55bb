/*
 * Holds the installed DragSetting behind a mutex; dragFullWindows answers false and
 * setDragFullWindows does nothing while none is installed.
 */
#include "runtime/ui/drag_setting.h"

#include <mutex>

namespace zev {
namespace {

std::mutex installedMutex;
std::shared_ptr<DragSetting> installed;

// Returns a copy of the pointer, so the setting stays alive for the caller after the lock is
// released.
std::shared_ptr<DragSetting> current() {
    std::lock_guard lock(installedMutex);
    return installed;
}

}  // namespace

std::shared_ptr<DragSetting> installDragSetting(std::shared_ptr<DragSetting> setting) {
    std::lock_guard lock(installedMutex);
    std::swap(installed, setting);
    return setting;
}

bool dragFullWindows() {
    const auto setting = current();
    return setting && setting->fullWindows();
}

void setDragFullWindows(bool on) {
    if (const auto setting = current()) {
        setting->setFullWindows(on);
    }
}

}  // namespace zev
