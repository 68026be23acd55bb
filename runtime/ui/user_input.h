#pragma once
// What the screen hands a window: the user's actions and the events other threads post. The
// window turns them into events on its procedure's thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace zev {

struct UserInput {
    enum class Kind {
        Typed,      // the user changed a control's value and left it (value in `text`)
        Press,      // a button, a menu item or a toolbar button
        Key,        // a key press with the focus on `control`
        Focus,      // the user moved the focus to `control`
        Close,      // the window's close box
        CloseDown,  // the program is ending
        Activate,   // the window became the active one
        Deactivate,
        Choose,   // the user selected row `code` (1-based) of list `control`
        Resized,  // the user resized the window: its inside is `width` x `height`
        Post,     // an event another thread posted (`code` on `control`)
        Notify,   // a notification (`code`, parameter in `text`)
        Tick,     // the window's timer ticked
    };
    Kind kind = Kind::Press;
    int control = 0;
    int code = 0;  // the key of Key, the event of Post, the notification code of Notify
    std::string text;
    // Typed: the focus then moves on as after Tab, unless the procedure selects a control first.
    bool leave = false;
    // Resized: the window's inside, in dialog units.
    int width = 0;
    int height = 0;
    // Focus and Key: the move came with the value typed just before it (the user left the
    // control by it). It does not happen when the procedure selected a control meanwhile.
    bool followsTyped = false;
    // Numbered by the queue in the order given, from 1.
    std::uint64_t sequence = 0;
};

// The queue between the screen (any thread) and a window's procedure thread. While the procedure
// waits on it, its thread counts as waiting for the user (see ui_activity.h).
class WindowInput {
public:
    // Ignored once the window has closed. A tick is dropped while an earlier one waits: a
    // procedure slower than its timer gets the next tick when it is done, never a burst of them.
    void push(UserInput input);
    // Blocks until an input arrives; nullopt once closed.
    std::optional<UserInput> take();
    std::optional<UserInput> tryTake();
    // Whether an input other than a tick waits to be taken.
    bool actionWaiting() const;
    void close();
    bool closed() const;
    // The number of the last input given (0 for none).
    std::uint64_t lastSequence() const;

private:
    bool tickWaiting() const;  // under the lock

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<UserInput> inputs_;
    bool closed_ = false;
    std::uint64_t lastSequence_ = 0;
};

}  // namespace zev
