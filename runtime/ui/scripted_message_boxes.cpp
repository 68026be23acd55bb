/*
 * Records every message and answers from a queue filled by answerNext, falling back to the default
 * button; one mutex guards both the queue and the record.
 */
#include "runtime/ui/scripted_message_boxes.h"

namespace zev {

unsigned ScriptedMessageBoxes::show(const MessageRequest& request) {
    std::lock_guard lock(mutex_);
    // The message is recorded before it is answered, so shown() lists it even when the default
    // button answers it.
    shown_.push_back(request);
    if (answers_.empty()) {
        return request.defaultButton;
    }
    const unsigned answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedMessageBoxes::answerNext(unsigned button) {
    std::lock_guard lock(mutex_);
    answers_.push_back(button);
}

std::vector<MessageRequest> ScriptedMessageBoxes::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::size_t ScriptedMessageBoxes::pendingAnswers() const {
    std::lock_guard lock(mutex_);
    return answers_.size();
}

}  // namespace zev
