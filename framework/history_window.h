#pragma once
// The error manager's history window: the current message above the list of earlier messages,
// with the message's buttons.

#include <string_view>

#include "runtime/ui/message_box.h"

namespace zev {

// Shows the window on the calling procedure thread until a button is pressed; returns it. Closing
// the window answers Cancel when offered, else the default button.
unsigned showHistoryWindow(std::string_view text, std::string_view title, std::string_view listing,
                           unsigned buttons, unsigned defaultButton);

}  // namespace zev
