// The list as the target of the frame's toolbar.

#include "framework/browse_manager.h"

namespace zev {

// The owner is tested before it is used, so a null owner is never dereferenced. The list must also
// be showing in the owner's window.
bool BrowseToolbarTarget::AcceptsToolbar() const {
    return browse_.owner_ != nullptr && browse_.owner_->hasWindow() &&
           browse_.owner_->window().showing(browse_.list_);
}

// Only the list control is claimed, whatever window is passed.
bool BrowseToolbarTarget::Claims(const Window& /*window*/, int control) const {
    return control == browse_.list_;
}

void BrowseToolbarTarget::DisplayButtons(Window& window) {
    // A control counts as usable when it exists (nonzero) and the window shows it neither disabled
    // nor hidden.
    const auto usable = [&window](int control) {
        return control != 0 && !window.state(control).disabled && !window.state(control).hidden;
    };
    window.setToolbarButtonDisabled(kToolbarInsert, !usable(browse_.insertControl));
    window.setToolbarButtonDisabled(kToolbarChange, !usable(browse_.changeControl));
    window.setToolbarButtonDisabled(kToolbarDelete, !usable(browse_.deleteControl));
    // Select also needs the list to be in selecting mode.
    window.setToolbarButtonDisabled(kToolbarSelect,
                                    !(browse_.selecting && usable(browse_.selectControl)));
    // Navigation and help stay enabled in every state, while ditto is always disabled.
    for (int button = kToolbarFirstNavigation; button <= kToolbarLastNavigation; ++button) {
        window.setToolbarButtonDisabled(button, false);
    }
    window.setToolbarButtonDisabled(kToolbarDitto, true);
    window.setToolbarButtonDisabled(kToolbarHelp, false);
}

Level BrowseToolbarTarget::TakeEvent(Window& window, int button) {
    // The navigation buttons, from 3005 on: to the end, to the start, page down, page up, one
    // down, one up, locate.
    constexpr int kNavigation[] = {kEventScrollBottom, kEventScrollTop,  kEventPageDown,
                                   kEventPageUp,       kEventScrollDown, kEventScrollUp,
                                   kEventLocate};
    switch (button) {
        case kToolbarInsert:
            window.post(kEventAccepted, browse_.insertControl);
            return kHandled;
        case kToolbarChange:
            window.post(kEventAccepted, browse_.changeControl);
            return kHandled;
        case kToolbarDelete:
            window.post(kEventAccepted, browse_.deleteControl);
            return kHandled;
        case kToolbarSelect:
            // The owner is updated first, and it is marked Completed only when rereadSelected
            // succeeds. Otherwise the window stays open.
            browse_.owner_->Update();
            if (browse_.rereadSelected()) {
                browse_.owner_->SetOutcome(Response::Completed);
            }
            return kHandled;
        case kToolbarHelp: {
            // Help is given as an F1 key press pushed onto the window's input, as though the user
            // had typed it.
            UserInput help;
            help.kind = UserInput::Kind::Key;
            help.code = kKeyF1;
            window.input()->push(std::move(help));
            return kHandled;
        }
        default:
            break;
    }
    if (button >= kToolbarFirstNavigation && button <= kToolbarLastNavigation) {
        // The button's offset from the first navigation button picks the event. For example, the
        // first button plus 2 gives kEventPageDown, which is posted to the list.
        window.post(kNavigation[button - kToolbarFirstNavigation], browse_.list_);
        return kHandled;
    }
    // Any button not handled here returns Level::Done.
    return Level::Done;
}

}  // namespace zev
