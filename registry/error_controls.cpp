/*
 * Selects the control that a form's table names for an error code. The first entry with that code
 * wins; no entry, or a name the window resolves to 0, gives false and leaves the focus alone.
 */
#include "registry/error_controls.h"

#include <algorithm>

namespace zev {

bool goToErrorControl(Window& window, std::span<const ErrorControl> controls, std::uint16_t code) {
    const auto named = std::find_if(controls.begin(), controls.end(),
                                    [code](const ErrorControl& c) { return c.code == code; });
    if (named == controls.end()) {
        return false;
    }
    const int control = window.control(named->control);
    if (control == 0) {
        return false;
    }
    window.select(control);  // its tab comes into view with it
    return true;
}

}  // namespace zev
