#pragma once
// "Browse Actions": a list's popup items as a small floating window of buttons, on a thread of
// its own. Pressing one sends its event to the list's window, as choosing it from the popup
// would.

#include <memory>
#include <vector>

#include "framework/error_manager.h"
#include "framework/popup_menu.h"
#include "runtime/ui/user_input.h"

namespace zev {

class BrowseToolbox {
public:
    // Starts the toolbox for `items` acting on the window whose input is `target`; a thread
    // that could not be made is reported through `errors`.
    void Start(ErrorManager& errors, const std::vector<PopupItem>& items,
               std::shared_ptr<WindowInput> target);
    // Closes the toolbox when it is open (the list's window is closing).
    void Close();
    ~BrowseToolbox() { Close(); }

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace zev
