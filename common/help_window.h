#pragma once
// "Ayuda": the help text of the topic a form stored in G:CLAVEAYUDA, in one read-only text.

#include "framework/window_controller.h"

namespace zev {

class HelpWindow : public WindowController {
public:
    explicit HelpWindow(ErrorManager& errors) : WindowController(errors) {}
    Level Init() override;
    Level Release() override;

private:
    WindowResizer resizer_;
};

// Starts the help window on a thread of its own, as the forms do after storing the topic; a
// thread that could not be made is reported (Reported). `errors` must outlive the window.
Level startHelpWindow(ErrorManager& errors);

}  // namespace zev
