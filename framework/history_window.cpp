/*
 * Builds the history window from a stored layout with one button per offered answer, fills in the
 * message and the listing, and runs the window's event loop until an answer's button is accepted
 * or the window is closed. Each button is named "?" plus its caption, and the loop uses that name
 * to link an accepted event back to its answer.
 */
#include "framework/history_window.h"

#include <string>
#include <vector>

#include "framework/window_layouts.h"
#include "runtime/ui/repeated_rows.h"
#include "runtime/ui/window.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

constexpr unsigned kAllButtons[] = {kButtonOk,    kButtonYes,    kButtonNo,     kButtonAbort,
                                    kButtonRetry, kButtonIgnore, kButtonCancel, kButtonHelp};
constexpr int kButtonStep = 54;

// The answers offered, in the order of their bits.
std::vector<unsigned> offered(unsigned buttons) {
    std::vector<unsigned> answers;
    for (const unsigned button : kAllButtons) {
        if ((buttons & button) != 0) {
            answers.push_back(button);
        }
    }
    return answers;
}

WindowDescription describe(std::string_view title, const std::vector<unsigned>& answers) {
    WindowDescription window = windowFromLayout(layouts::HistorialErrores);
    window.title = std::string(title);
    // The "?Boton1" row is repeated once per answer, so the loop below finds as many buttons as
    // there are answers and captions them in the order offered() returned.
    repeatRow(window, {"?Boton1"}, static_cast<int>(answers.size()), kButtonStep, 0);
    std::size_t answer = 0;
    for (auto& control : window.controls) {
        if (control.kind == ControlKind::Button) {
            control.text = buttonCaption(answers[answer++]);
            control.name = "?" + control.text;
        }
    }
    return window;
}

}  // namespace

unsigned showHistoryWindow(std::string_view text, std::string_view title, std::string_view listing,
                           unsigned buttons, unsigned defaultButton) {
    const std::vector<unsigned> answers = offered(buttons);
    Window window(describe(title, answers));
    window.setValue(window.control("?Mensaje"), std::string(text));
    window.setValue(window.control("?Historial"), std::string(listing));
    // Events from other controls, or of other kinds, keep the loop going; only an accepted button
    // event or a close event leaves it.
    for (Event e = window.accept(); e.code != kEventNone; e = window.accept()) {
        for (const unsigned answer : answers) {
            if (e.code == kEventAccepted &&
                e.control == window.control(std::string("?") + buttonCaption(answer))) {
                return answer;
            }
        }
        if (e.code == kEventCloseWindow || e.code == kEventCloseDown) {
            break;
        }
    }
    return (buttons & kButtonCancel) != 0 ? unsigned{kButtonCancel} : defaultButton;
}

}  // namespace zev
