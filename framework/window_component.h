#pragma once
// What every part plugged into a window (a browse, the toolbar, a resizer) offers the window
// manager. Each hook has a harmless default, so a component overrides only what it uses.

#include "framework/level.h"
#include "runtime/ui/event.h"

namespace zev {

class Window;

class WindowComponent {
public:
    virtual ~WindowComponent() = default;

    virtual void Release() {}
    virtual void Reset(bool /*force*/) {}
    virtual bool NeedsReset() const { return false; }
    virtual void RegisterKeys(Window& /*window*/) {}
    // Level::Done lets the next component see the event; anything else stops the walk and is
    // what the window manager returns for the event.
    virtual Level OnEvent(const Event& /*event*/) { return Level::Done; }
    virtual void Update() {}
    virtual void RefreshWindow() {}

    // Browses: the reset walk gives them the primary record the form loaded, and takes a new
    // snapshot of it when they changed it.
    virtual bool NeedsPrimaryBuffer() const { return false; }
    virtual bool ChangedPrimaryBuffer() const { return false; }
};

}  // namespace zev
