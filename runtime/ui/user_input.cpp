/*
 * Implements the queue between the screen and a window's procedure thread. push numbers and stores
 * an input under the mutex and wakes one taker. take blocks the procedure thread and marks it as
 * waiting for the user, and close empties the queue and wakes every taker. Each stored input is
 * reported to ui_activity as given, and each removed one, whether taken or dropped by close, as
 * taken, so the two counts balance.
 */
#include "runtime/ui/user_input.h"

#include <algorithm>

#include "runtime/ui/ui_activity.h"

namespace zev {

void WindowInput::push(UserInput input) {
    {
        std::lock_guard lock(mutex_);
        // Both checks run under the lock, so a closed queue stays empty and the queue never holds
        // more than one tick.
        if (closed_ || (input.kind == UserInput::Kind::Tick && tickWaiting())) {
            return;
        }
        input.sequence = ++lastSequence_;
        inputs_.push_back(std::move(input));
        ui_activity::inputGiven();
    }
    arrived_.notify_one();
}

std::optional<UserInput> WindowInput::take() {
    std::unique_lock lock(mutex_);
    if (inputs_.empty() && !closed_) {
        // The marker lives only across the wait, so a thread that finds input already queued never
        // counts as waiting.
        ui_activity::WaitingForUser waiting;
        arrived_.wait(lock, [&] { return !inputs_.empty() || closed_; });
    }
    if (inputs_.empty()) {
        return std::nullopt;
    }
    UserInput input = std::move(inputs_.front());
    inputs_.pop_front();
    ui_activity::inputTaken();
    return input;
}

std::optional<UserInput> WindowInput::tryTake() {
    std::lock_guard lock(mutex_);
    if (inputs_.empty()) {
        return std::nullopt;
    }
    UserInput input = std::move(inputs_.front());
    inputs_.pop_front();
    ui_activity::inputTaken();
    return input;
}

void WindowInput::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // Inputs dropped on close still count as taken, so waitUntilSettled does not keep waiting
        // for them.
        for (std::size_t i = 0; i < inputs_.size(); ++i) {
            ui_activity::inputTaken();
        }
        inputs_.clear();
    }
    arrived_.notify_all();
}

bool WindowInput::actionWaiting() const {
    std::lock_guard lock(mutex_);
    return std::any_of(inputs_.begin(), inputs_.end(),
                       [](const UserInput& input) { return input.kind != UserInput::Kind::Tick; });
}

bool WindowInput::tickWaiting() const {
    return std::any_of(inputs_.begin(), inputs_.end(),
                       [](const UserInput& input) { return input.kind == UserInput::Kind::Tick; });
}

std::uint64_t WindowInput::lastSequence() const {
    std::lock_guard lock(mutex_);
    return lastSequence_;
}

bool WindowInput::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace zev
