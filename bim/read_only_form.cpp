/*
 * Walks every control in the window's description once and locks each one according to its kind.
 */
#include "bim/read_only_form.h"

#include <algorithm>

namespace zev {

void showReadOnly(Window& window, std::initializer_list<std::string_view> closing) {
    for (const ControlDescription& control : window.description().controls) {
        switch (control.kind) {
            case ControlKind::Check:
            case ControlKind::Option:
                window.setDisabled(control.id, true);
                break;
            case ControlKind::Button:
                // Buttons are matched against `closing` by exact name, and every other button is
                // disabled.
                if (std::find(closing.begin(), closing.end(), control.name) == closing.end()) {
                    window.setDisabled(control.id, true);
                }
                break;
            // Controls of any other kind that take no typed value are left as they are.
            default:
                if (takesTypedValue(control.kind)) {
                    window.setReadOnly(control.id, true);
                }
                break;
        }
    }
}

}  // namespace zev
