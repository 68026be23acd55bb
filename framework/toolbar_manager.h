#pragma once
// The frame's toolbar as a window sees it: buttons 3001 to 3013 under the menu, which act on
// the window's current target (the form itself, or one of its lists).

#include <functional>
#include <map>

#include "framework/level.h"

namespace zev {

class Window;

enum ToolbarButton : int {
    kToolbarInsert = 3001,
    kToolbarChange = 3002,
    kToolbarDelete = 3003,
    kToolbarSelect = 3004,
    kToolbarFirstNavigation = 3005,
    kToolbarLastNavigation = 3011,
    kToolbarDitto = 3012,
    kToolbarHelp = 3013,
};

bool isToolbarButton(int control);

class ToolbarTarget {
public:
    virtual ~ToolbarTarget() = default;
    // Whether the target can take the toolbar now (a list only while it is on the screen).
    virtual bool AcceptsToolbar() const { return true; }
    // Whether the person at `control` (it has the focus, or a new selection) means this target.
    virtual bool Claims(const Window& /*window*/, int /*control*/) const { return false; }
    // Enables the buttons this target can act on and disables the others.
    virtual void DisplayButtons(Window& window) = 0;
    // A toolbar button was pressed while this target is current.
    virtual Level TakeEvent(Window& window, int button) = 0;
};

// A form as the target: it has no record navigator here, so only ditto and help act. It claims
// the controls that take typed values while it has values to recall, so ditto stays at hand on a
// form that also holds lists.
class FormToolbarTarget : public ToolbarTarget {
public:
    FormToolbarTarget(std::function<bool()> canDitto, std::function<void()> ditto)
        : canDitto_(std::move(canDitto)), ditto_(std::move(ditto)) {}
    bool Claims(const Window& window, int control) const override;
    void DisplayButtons(Window& window) override;
    Level TakeEvent(Window& window, int button) override;

private:
    std::function<bool()> canDitto_;
    std::function<void()> ditto_;
};

// The targets of one window: the form itself (number 0) and its lists (their control numbers).
class ToolbarManager {
public:
    void AddTarget(int number, ToolbarTarget& target);
    // Makes target `number` current and shows its buttons; 0 takes the last target that accepts.
    void SetTarget(Window& window, int number = 0);
    // The person is at `control` (it got the focus or a new selection): the target that claims it
    // becomes current; with none, the current one stays while it still accepts the toolbar.
    void Follow(Window& window, int control);
    ToolbarTarget* Current() const { return current_; }
    // Hands a toolbar button to the current target; Level::Done for any other control. A target
    // that no longer accepts the toolbar (its list went out of view) gives way to the last that
    // does, and the button, meant for what is no longer shown, does nothing.
    Level TakeEvent(Window& window, int control);

private:
    std::map<int, ToolbarTarget*> targets_;
    ToolbarTarget* current_ = nullptr;
};

}  // namespace zev
