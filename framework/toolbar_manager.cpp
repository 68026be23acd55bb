/*
 * Routes one window's toolbar buttons to a current target. Targets are registered by number; the
 * current one is picked by number through SetTarget or by the focused control through Follow, and
 * each change redraws the enabled buttons through DisplayButtons. TakeEvent hands a button on only
 * while the current target still accepts the toolbar. FormToolbarTarget acts on ditto and help
 * alone, turning help into an F1 key press.
 */
#include "framework/toolbar_manager.h"

#include "runtime/ui/user_input.h"
#include "runtime/ui/window.h"

namespace zev {

// Relies on the buttons being numbered without gaps, from kToolbarInsert up to kToolbarHelp.
bool isToolbarButton(int control) {
    return control >= kToolbarInsert && control <= kToolbarHelp;
}

bool FormToolbarTarget::Claims(const Window& window, int control) const {
    const auto* described = window.describe(control);
    return described != nullptr && takesTypedValue(described->kind) && canDitto_();
}

void FormToolbarTarget::DisplayButtons(Window& window) {
    for (int button = kToolbarInsert; button <= kToolbarHelp; ++button) {
        // Help is always enabled, and ditto only while canDitto_ returns true; insert, change,
        // delete, select and the navigation buttons stay disabled.
        const bool acts = button == kToolbarHelp || (button == kToolbarDitto && canDitto_());
        window.setToolbarButtonDisabled(button, !acts);
    }
}

Level FormToolbarTarget::TakeEvent(Window& window, int button) {
    if (button == kToolbarDitto && canDitto_()) {
        ditto_();
        return Level::Reported;
    }
    if (button == kToolbarHelp) {
        UserInput help;
        help.kind = UserInput::Kind::Key;
        help.code = kKeyF1;
        // Help queues an F1 key on the window's input, so the press is taken later as if F1 had
        // been typed.
        window.input()->push(std::move(help));
        return Level::Reported;
    }
    return Level::Done;
}

void ToolbarManager::AddTarget(int number, ToolbarTarget& target) {
    // Only the address is kept, so the target must outlive its use here; a second target under the
    // same number replaces the first.
    targets_[number] = &target;
}

void ToolbarManager::SetTarget(Window& window, int number) {
    ToolbarTarget* chosen = nullptr;
    if (number != 0) {
        const auto found = targets_.find(number);
        chosen = found == targets_.end() ? nullptr : found->second;
    } else {
        // Walks the map from its highest number down, so the highest-numbered target that accepts
        // wins: with lists 120 and 340 both on screen, 340 is chosen, and the form (number 0)
        // comes last.
        for (auto it = targets_.rbegin(); it != targets_.rend() && !chosen; ++it) {
            if (it->second->AcceptsToolbar()) {
                chosen = it->second;
            }
        }
    }
    // An unknown number, or no accepting target, leaves the current target and its buttons as they
    // were.
    if (chosen != nullptr) {
        current_ = chosen;
        current_->DisplayButtons(window);
    }
}

void ToolbarManager::Follow(Window& window, int control) {
    // Map order is ascending, so when several targets claim the control, the lowest-numbered one
    // wins.
    for (const auto& [number, target] : targets_) {
        if (target->Claims(window, control)) {
            if (target != current_) {
                current_ = target;  // the form's own too, which number 0 would not name
                current_->DisplayButtons(window);
            }
            return;
        }
    }
    if (current_ == nullptr || !current_->AcceptsToolbar()) {
        SetTarget(window);
    }
}

Level ToolbarManager::TakeEvent(Window& window, int control) {
    if (!isToolbarButton(control) || current_ == nullptr) {
        return Level::Done;
    }
    // The press is swallowed: the buttons are redrawn for the new target, and the button is not
    // passed on.
    if (!current_->AcceptsToolbar()) {
        SetTarget(window);
        return Level::Reported;
    }
    return current_->TakeEvent(window, control);
}

}  // namespace zev
