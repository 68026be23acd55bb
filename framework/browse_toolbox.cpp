#include "framework/browse_toolbox.h"

#include <mutex>

#include "framework/procedure_table.h"
#include "runtime/ui/window.h"

namespace zev {
namespace {

constexpr std::size_t kToolboxStack = 25000;
constexpr int kFirstButton = 1;

WindowDescription toolboxDescription(const std::vector<PopupItem>& items) {
    WindowDescription w;
    w.title = "Browse Actions";
    w.procedure = "BrowseActions";
    w.kind = WindowKind::Tool;
    int y = 4;
    int id = kFirstButton;
    for (const auto& item : items) {
        if (item.controlId == 0 || item.name == "Separator") {
            ++id;
            continue;
        }
        ControlDescription button;
        button.id = id++;
        button.name = "?" + item.name;
        button.kind = ControlKind::Button;
        button.text = item.text;
        button.disabled = item.disabled;
        button.at = {4, y, 80, 14};
        y += 16;
        w.controls.push_back(button);
    }
    w.at = {0, 0, 88, y + 4};
    return w;
}

}  // namespace

struct BrowseToolbox::Shared {
    std::mutex mutex;
    std::shared_ptr<WindowInput> toolbox;  // the toolbox window's input while it is open
    bool closing = false;                  // closed before the toolbox was up
};

void BrowseToolbox::Start(ErrorManager& errors, const std::vector<PopupItem>& items,
                          std::shared_ptr<WindowInput> target) {
    Close();
    shared_ = std::make_shared<Shared>();
    startOnOwnThread(errors, "BrowseActions", kToolboxStack, [items, target, shared = shared_] {
        Window window(toolboxDescription(items));
        {
            std::lock_guard lock(shared->mutex);
            if (shared->closing) {
                return;
            }
            shared->toolbox = window.input();
        }
        for (Event e = window.accept(); e.code != kEventNone; e = window.accept()) {
            if (e.code == kEventCloseWindow || e.code == kEventCloseDown || target->closed()) {
                break;
            }
            if (e.code == kEventAccepted && e.control >= kFirstButton &&
                e.control < kFirstButton + static_cast<int>(items.size())) {
                const PopupItem& item = items[static_cast<std::size_t>(e.control - kFirstButton)];
                postEvent(target, item.event, item.controlId);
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
