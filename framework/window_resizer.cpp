/*
 * Moves and resizes a window's controls in proportion to how far the window has grown from its
 * size at Init. Init records the window size and each control's rectangle, with growth flags
 * chosen by control kind. OnEvent calls resize on size, echo and focus events, and resize asks
 * placeFor for each control's new rectangle. KeepSize fixes one control's size while it keeps
 * moving. Nothing happens before Init or after Release.
 */
#include "framework/window_resizer.h"

#include <cmath>

namespace zev {
namespace {

// Kinds that widen with the window; every other kind keeps its width.
bool growsAcross(ControlKind kind) {
    switch (kind) {
        case ControlKind::Entry:
        case ControlKind::Combo:
        case ControlKind::DropList:
        case ControlKind::Text:
        case ControlKind::List:
        case ControlKind::Sheet:
        case ControlKind::Tab:
        case ControlKind::Group:
        case ControlKind::Option:
        case ControlKind::Image:
        case ControlKind::Progress:
            return true;
        default:
            return false;
    }
}

// These are the widening kinds that also grow taller; one-line kinds such as Entry and Combo keep
// their height.
bool growsDown(ControlKind kind) {
    switch (kind) {
        case ControlKind::Text:
        case ControlKind::List:
        case ControlKind::Sheet:
        case ControlKind::Tab:
        case ControlKind::Group:
        case ControlKind::Option:
        case ControlKind::Image:
            return true;
        default:
            return false;
    }
}

// Rounds value*now/then to the nearest integer, with halves going away from zero: 5 at 300 over
// 200 gives 7.5, so 8. A zero original dimension leaves the value unchanged.
int scaled(int value, int now, int then) {
    return then == 0 ? value : static_cast<int>(std::lround(double(value) * now / then));
}

}  // namespace

void WindowResizer::Init(Window& window, int strategy, bool setMinimum, bool setMaximum) {
    window_ = &window;
    strategy_ = strategy;
    originalWidth_ = window.width();
    originalHeight_ = window.height();
    placements_.clear();
    for (const auto& control : window.description().controls) {
        // Under any other strategy, no control grows.
        const bool defaults = strategy == kDefaultStrategies;
        placements_.push_back({control.id, window.state(control.id).at,
                               defaults && growsAcross(control.kind),
                               defaults && growsDown(control.kind), std::nullopt});
    }
    if (setMinimum || setMaximum) {
        window.setSizeLimits(setMinimum ? originalWidth_ : 0, setMinimum ? originalHeight_ : 0,
                             setMaximum ? originalWidth_ : 0, setMaximum ? originalHeight_ : 0);
    }
}

void WindowResizer::Release() {
    placements_.clear();
    window_ = nullptr;
}

Level WindowResizer::OnEvent(const Event& event) {
    if (window_ != nullptr && strategy_ != kNoResize &&
        (event.code == kEventSized || event.code == kEventEcho || event.code == kEventGainFocus)) {
        resize();
    }
    return Level::Done;
}

void WindowResizer::KeepSize(int control, Size size) {
    for (auto& p : placements_) {
        if (p.control == control) {
            p.kept = size;
            // Applies the fixed size at once, at the current window size, without waiting for an
            // event.
            window_->setGeometry(control, placeFor(control, window_->width(), window_->height()));
            return;
        }
    }
}

Rect WindowResizer::placeFor(int control, int width, int height) const {
    for (const auto& p : placements_) {
        if (p.control != control) {
            continue;
        }
        Rect at = p.original;
        at.x = scaled(p.original.x, width, originalWidth_);
        at.y = scaled(p.original.y, height, originalHeight_);
        if (p.growsAcross) {
            at.width = scaled(p.original.width, width, originalWidth_);
        }
        if (p.growsDown) {
            at.height = scaled(p.original.height, height, originalHeight_);
        }
        // A kept size overrides growth, but x and y still scale: a control at x 10 in a window
        // grown from 400 to 800 wide moves to x 20.
        if (p.kept) {
            at.width = p.kept->width;
            at.height = p.kept->height;
        }
        return at;
    }
    // An unknown control gets a default rectangle.
    return {};
}

void WindowResizer::resize() {
    for (const auto& p : placements_) {
        window_->setGeometry(p.control, placeFor(p.control, window_->width(), window_->height()));
    }
}

}  // namespace zev
