#include "framework/history_window.h"

#include <string>

#include "runtime/ui/window.h"

namespace zev {
namespace {

constexpr unsigned kAllButtons[] = {kButtonOk,    kButtonYes,    kButtonNo,     kButtonAbort,
                                    kButtonRetry, kButtonIgnore, kButtonCancel, kButtonHelp};
constexpr int kButtonIds = 100;  // button b is control kButtonIds + its bit's place

ControlDescription textControl(std::string name, Rect at) {
    ControlDescription c;
    c.name = std::move(name);
    c.kind = ControlKind::Text;
    c.readOnly = true;
    c.skip = true;
    c.at = at;
    return c;
}

WindowDescription describe(std::string_view title, unsigned buttons) {
    WindowDescription w;
    w.title = std::string(title);
    w.procedure = "HistorialErrores";
    w.at = {0, 0, 320, 200};
    w.controls.push_back(textControl("?Mensaje", {4, 4, 312, 40}));
    w.controls.push_back(textControl("?Historial", {4, 48, 312, 126}));
    int x = 4;
    for (unsigned bit = 0; bit < std::size(kAllButtons); ++bit) {
        if ((buttons & kAllButtons[bit]) == 0) {
            continue;
        }
        ControlDescription b;
        b.id = kButtonIds + static_cast<int>(bit);
        b.name = std::string("?") + buttonCaption(kAllButtons[bit]);
        b.kind = ControlKind::Button;
        b.text = buttonCaption(kAllButtons[bit]);
        b.at = {x, 180, 50, 14};
        x += 54;
        w.controls.push_back(b);
    }
    return w;
}

}  // namespace

unsigned showHistoryWindow(std::string_view text, std::string_view title, std::string_view listing,
                           unsigned buttons, unsigned defaultButton) {
    Window window(describe(title, buttons));
    window.setValue(window.control("?Mensaje"), std::string(text));
    window.setValue(window.control("?Historial"), std::string(listing));
    for (Event e = window.accept(); e.code != kEventNone; e = window.accept()) {
        if (e.code == kEventAccepted && e.control >= kButtonIds) {
            return kAllButtons[e.control - kButtonIds];
        }
        if (e.code == kEventCloseWindow || e.code == kEventCloseDown) {
            break;
        }
    }
    return (buttons & kButtonCancel) != 0 ? unsigned{kButtonCancel} : defaultButton;
}

}  // namespace zev
