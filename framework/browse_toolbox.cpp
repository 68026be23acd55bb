/*
 * Shows a list's popup items as a floating window of buttons run on its own thread. Start keeps
 * only the items that name a control and builds a window with one repeated button row per item.
 * The thread's loop posts each pressed button's event and control to the target input. A
 * mutex-guarded Shared hands the thread's window input to Close, and its closing flag covers a
 * Close that arrives before that window exists.
 */
#include "framework/browse_toolbox.h"

#include <mutex>

#include "framework/procedure_table.h"
#include "framework/window_layouts.h"
#include "runtime/ui/repeated_rows.h"
#include "runtime/ui/window.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

// Stack size for the toolbox thread. kButtonStep is the spacing passed to repeatRow for each
// further button row.
constexpr std::size_t kToolboxStack = 25000;
constexpr int kButtonStep = 16;

// The popup's items that stand for a control: the toolbox shows one button for each.
std::vector<PopupItem> actions(const std::vector<PopupItem>& items) {
    std::vector<PopupItem> shown;
    for (const auto& item : items) {
        if (item.controlId != 0 && item.name != "Separator") {
            shown.push_back(item);
        }
    }
    return shown;
}

WindowDescription toolboxDescription(const std::vector<PopupItem>& actions) {
    WindowDescription window = windowFromLayout(layouts::BrowseActions);
    repeatRow(window, {"?Accion1"}, static_cast<int>(actions.size()), 0, kButtonStep);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // The first controls are taken to be the repeated rows, in item order. Each is named "?"
        // plus the item name, which the thread loop looks up again.
        ControlDescription& button = window.controls[i];
        button.name = "?" + actions[i].name;
        button.text = actions[i].text;
        button.disabled = actions[i].disabled;
    }
    return window;
}

}  // namespace

struct BrowseToolbox::Shared {
    std::mutex mutex;
    std::shared_ptr<WindowInput> toolbox;  // the toolbox window's input while it is open
    bool closing = false;                  // closed before the toolbox was up
};

void BrowseToolbox::Start(ErrorManager& errors, const std::vector<PopupItem>& items,
                          std::shared_ptr<WindowInput> target) {
    // Any earlier toolbox is told to close, and a fresh Shared is made, so the old thread keeps
    // its own closing flag.
    Close();
    shared_ = std::make_shared<Shared>();
    startOnOwnThread(
        errors, "BrowseActions", kToolboxStack, [items = actions(items), target, shared = shared_] {
            Window window(toolboxDescription(items));
            {
                std::lock_guard lock(shared->mutex);
                // When Close ran before the window was up, the thread returns without ever
                // entering its loop.
                if (shared->closing) {
                    return;
                }
                shared->toolbox = window.input();
            }
            for (Event e = window.accept(); e.code != kEventNone; e = window.accept()) {
                // The loop also ends once the target window has closed, so the toolbox does not
                // outlive the list's window.
                if (e.code == kEventCloseWindow || e.code == kEventCloseDown || target->closed()) {
                    break;
                }
                for (const auto& item : items) {
                    if (e.code == kEventAccepted && e.control == window.control("?" + item.name)) {
                        postEvent(target, item.event, item.controlId);
                    }
                }
            }
        });
}

void BrowseToolbox::Close() {
    if (!shared_) {
        return;
    }
    std::lock_guard lock(shared_->mutex);
    shared_->closing = true;
    if (shared_->toolbox) {
        postEvent(shared_->toolbox, kEventCloseWindow);
    }
}

}  // namespace zev
