#pragma once
// "Browse the Version File": the versions of the program held in the Version table.

#include "framework/browse_manager.h"
#include "framework/window_controller.h"

namespace zev {

class VersionWindow : public WindowController {
public:
    explicit VersionWindow(ErrorManager& errors) : WindowController(errors), browse_(errors) {}
    Level Init() override;
    Level Release() override;

private:
    BrowseManager browse_;
    ToolbarManager toolbar_;
    WindowResizer resizer_;
};

// The procedure the Help menu's "Versión" starts on a thread of its own.
Response runVersionWindow(ErrorManager& errors);

}  // namespace zev
