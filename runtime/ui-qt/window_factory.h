#pragma once
// Makes, on the GUI thread, the window a description asks for: the main frame; a window inside
// the frame, or on its own while no frame is open; a tool window floating above the frame. It
// keeps the frame for the windows that come after it and as the parent of the dialogs.

#include <QPointer>
#include <memory>
#include <vector>

#include "runtime/ui/control_state.h"
#include "runtime/ui/user_input.h"
#include "runtime/ui/window_description.h"

class QWidget;

namespace zev {

class FrameWindow;
class QtWindow;

class WindowFactory {
public:
    WindowFactory();
    ~WindowFactory();
    WindowFactory(const WindowFactory&) = delete;
    WindowFactory& operator=(const WindowFactory&) = delete;

    // Made and shown.
    QtWindow* open(const WindowDescription& description, const std::vector<ControlState>& states,
                   std::shared_ptr<WindowInput> input);
    // Where dialogs open: over the frame, else over the active window; null for none.
    QWidget* dialogParent() const;
    // Deletes every window still open.
    void closeAll();

private:
    QtWindow* openFrame(const WindowDescription& description, std::shared_ptr<WindowInput> input);
    QtWindow* openInsideFrame(const WindowDescription& description,
                              const std::vector<ControlState>& states,
                              std::shared_ptr<WindowInput> input);
    QtWindow* openOnItsOwn(const WindowDescription& description,
                           const std::vector<ControlState>& states,
                           std::shared_ptr<WindowInput> input);

    QPointer<FrameWindow> frame_;
    std::vector<QPointer<QtWindow>> windows_;
};

}  // namespace zev
