/*
 * Carries work from other threads onto the GUI thread and carries answers back. Work is queued as
 * invocations on a QObject context, so it runs in the GUI thread's event loop. One mutex guards
 * the closed flag, the context and every Answer's flags. One condition variable wakes askers both
 * when an answer is delivered and when the bridge closes.
 */
#include "runtime/ui-qt/gui_bridge.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include "runtime/ui/ui_activity.h"

namespace zev {

// The constructing thread is taken as the GUI thread, and the context is created there so queued
// work runs on it.
GuiBridge::GuiBridge() : guiThread_(QThread::currentThread()), context_(new QObject) {}

GuiBridge::~GuiBridge() {
    close();
}

bool GuiBridge::onGuiThread() const {
    return QThread::currentThread() == guiThread_;
}

bool GuiBridge::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

bool GuiBridge::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (closed_) {
        return false;
    }
    // Posting under the lock keeps the order of posts from different threads.
    QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
    return true;
}

void GuiBridge::close() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return;
        }
        closed_ = true;
        delete context_;  // drops the work still queued
        context_ = nullptr;
    }
    answered_.notify_all();
}

void GuiBridge::deliver(Answer& answer, const std::function<void()>& store) {
    {
        std::lock_guard lock(mutex_);
        // A second reply, or one that comes after the asker gave up, stores nothing.
        if (answer.given || answer.abandoned) {
            return;
        }
        store();
        answer.given = true;
        ui_activity::inputGiven();
    }
    answered_.notify_all();
}

bool GuiBridge::waitFor(Answer& answer) {
    std::unique_lock lock(mutex_);
    {
        ui_activity::WaitingForUser waiting;
        answered_.wait(lock, [&] { return answer.given || closed_; });
    }
    if (!answer.given) {
        answer.abandoned = true;
        return false;
    }
    ui_activity::inputTaken();
    return true;
}

}  // namespace zev
