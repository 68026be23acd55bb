/*
 * Holds the one message box implementation that every thread shares, swapped under a mutex;
 * showMessage sends each request to it.
 */
#include "runtime/ui/message_box.h"

#include <mutex>

namespace zev {
namespace {

std::mutex installedMutex;
std::shared_ptr<MessageBoxes> installed;

// Copies the pointer while the lock is held, so the caller keeps the implementation alive after
// the lock is released.
std::shared_ptr<MessageBoxes> current() {
    std::lock_guard lock(installedMutex);
    return installed;
}

}  // namespace

const char* buttonCaption(unsigned button) {
    switch (button) {
        case kButtonOk:
            return "O&k";
        case kButtonYes:
            return "&Yes";
        case kButtonNo:
            return "&No";
        case kButtonAbort:
            return "&Abort";
        case kButtonRetry:
            return "&Retry";
        case kButtonIgnore:
            return "&Ignore";
        case kButtonCancel:
            return "&Cancel";
        case kButtonHelp:
            return "&Help";
        default:
            // A sum of buttons is not a single button, so kButtonYes + kButtonNo (6) also gets an
            // empty caption.
            return "";
    }
}

std::shared_ptr<MessageBoxes> installMessageBoxes(std::shared_ptr<MessageBoxes> boxes) {
    std::lock_guard lock(installedMutex);
    // After the swap, `boxes` holds the implementation that was installed before, and that one is
    // returned.
    std::swap(installed, boxes);
    return boxes;
}

unsigned showMessage(const MessageRequest& request) {
    // Held by value so a concurrent install cannot destroy the implementation mid-call.
    const auto boxes = current();
    return boxes ? boxes->show(request) : request.defaultButton;
}

}  // namespace zev
