#pragma once
// The events a window delivers to its procedure, with the codes the window manager acts on.

namespace zev {

enum EventCode : int {
    kEventNone = 0,  // the window has closed: the event loop ends
    kEventAccepted = 1,
    kEventNewSelection = 2,  // a list's row, or a sheet's tab (Window::chosenTab), was chosen
    kEventScrollUp = 3,
    kEventScrollDown = 4,
    kEventPageUp = 5,
    kEventPageDown = 6,
    kEventScrollTop = 7,
    kEventScrollBottom = 8,
    kEventLocate = 9,
    kEventAlertKey = 15,
    kEventRejected = 26,
    kEventSelected = 257,  // a control received the focus
    kEventCloseWindow = 513,
    kEventCloseDown = 514,
    kEventOpenWindow = 515,
    kEventLoseFocus = 517,  // the window lost the focus
    kEventGainFocus = 518,  // the window gained the focus
    kEventNotify = 522,
    kEventTimer = 523,  // the window's timer ticked (Window::setTimer)
    kEventCompleted = 549,
    kEventFirstShown = 561,  // once the window is on the screen; echoed to the thread as 1023
    kEventSized = 562,       // the user resized the window (Window::width(), height())
    kEventEcho = 1023,
};

// Key codes of the keys the program gives a meaning to.
enum KeyCode : int {
    kKeyF1 = 112,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeyTab = 9,
    kKeyDitto = 584,  // the key that recalls a field's previous value: Ctrl+' on the keyboard
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyUp = 38,
    kKeyDown = 40,
    kKeyBackspace = 8,
    kKeyContextMenu = 93,  // the menu key, and the right mouse button on a list
    // The keys of a list, which reach the window only while a list has the focus (in an entry
    // they edit the text).
    kKeyInsert = 45,
    kKeyDelete = 46,
    kKeyShiftEnter = 269,
    kKeyCtrlEnter = 525,
};

// A character typed on a list (what its locator reads) arrives as kKeyCharacter plus its
// Windows-1252 code, apart from the keys above, whose codes some characters share ('.' and
// Delete are both 46, 'p' and F1 both 112).
inline constexpr int kKeyCharacter = 0x10000;

// Whether a key is one of a list's own keys.
inline bool isListKey(int key) {
    return key == kKeyInsert || key == kKeyDelete || key == kKeyShiftEnter || key == kKeyCtrlEnter;
}

struct Event {
    int code = kEventNone;
    int control = 0;  // 0 for window events
    int key = 0;      // the key of an alert-key event

    bool isWindowEvent() const { return control == 0; }
};

}  // namespace zev
