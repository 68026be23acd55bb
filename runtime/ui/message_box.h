#pragma once
// The message box every part of the program shows its messages through.
//
// Storage and framework code never talk to a toolkit: they call showMessage(), and the program
// installs the implementation it runs with (the Qt windows, or the scripted one of the tests).

#include <cstdint>
#include <memory>
#include <string>

namespace zev {

// Buttons are bit values, so a set of buttons is their sum.
enum MessageButton : unsigned {
    kButtonOk = 1,
    kButtonYes = 2,
    kButtonNo = 4,
    kButtonAbort = 8,
    kButtonRetry = 16,
    kButtonIgnore = 32,
    kButtonCancel = 64,
    kButtonHelp = 128,
};

// The caption a toolkit writes on a button ("&" marks the mnemonic); empty for a non-button.
const char* buttonCaption(unsigned button);

enum class MessageIcon { None, Information, Warning, Question, Error };

struct MessageRequest {
    std::string title;  // UTF-8
    std::string text;   // UTF-8; "\n" breaks lines
    MessageIcon icon = MessageIcon::None;
    unsigned buttons = kButtonOk;
    unsigned defaultButton = kButtonOk;
    int style = 0;
};

// Shows one message and blocks the calling thread until it is answered.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Returns the button pressed (one of request.buttons).
    virtual unsigned show(const MessageRequest& request) = 0;
};

// Installs the implementation used by every thread from now on and returns the previous one.
// With none installed, showMessage answers the default button without showing anything.
std::shared_ptr<MessageBoxes> installMessageBoxes(std::shared_ptr<MessageBoxes> boxes);

unsigned showMessage(const MessageRequest& request);

}  // namespace zev
