#pragma once
// The headless message boxes of the tests: each message is recorded, and answered with the
// next scripted answer, or with its default button when the script is empty.

#include <deque>
#include <mutex>
#include <vector>

#include "runtime/ui/message_box.h"

namespace zev {

class ScriptedMessageBoxes : public MessageBoxes {
public:
    unsigned show(const MessageRequest& request) override;

    // Queues the answer to a coming message.
    void answerNext(unsigned button);
    // Everything shown so far, oldest first.
    std::vector<MessageRequest> shown() const;
    // The number of scripted answers not used yet.
    std::size_t pendingAnswers() const;

private:
    mutable std::mutex mutex_;
    std::deque<unsigned> answers_;
    std::vector<MessageRequest> shown_;
};

}  // namespace zev
