#pragma once
// A message shown as a QMessageBox: the request's title, text and icon, exactly the requested
// buttons captioned as every window of the program captions them ("&Yes"), the default button
// as asked. It opens without blocking (window-modal over `parent`, application-modal without
// one) and answers through `answer` with the pressed button's bit once it closes.

#include <functional>

#include "runtime/ui/message_box.h"

class QMessageBox;
class QWidget;

namespace zev {

QMessageBox* openMessageBox(const MessageRequest& request, QWidget* parent,
                            std::function<void(unsigned button)> answer);

}  // namespace zev
