/*
 * Counts procedure threads, the ones among them not waiting for the user, and inputs given but not
 * yet taken, in one process-wide record under a mutex. Every change notifies all waiters.
 * waitUntilSettled returns once no procedure is working and no input is pending, or on timeout.
 */
#include "runtime/ui/ui_activity.h"

#include <condition_variable>
#include <mutex>

namespace zev::ui_activity {
namespace {

struct Activity {
    std::mutex mutex;
    std::condition_variable changed;
    int alive = 0;    // procedure threads alive
    int working = 0;  // of those, the ones not waiting for the user
    int untaken = 0;  // inputs given and not yet taken
};

Activity& activity() {
    static Activity instance;
    return instance;
}

// Set per thread by markProcedureThread; only marked threads change working through
// WaitingForUser.
thread_local bool procedureThread = false;

template <class Change>
void change(Change&& apply) {
    auto& a = activity();
    {
        std::lock_guard lock(a.mutex);
        apply(a);
    }
    // Notifying after the lock is released lets woken waiters take it at once.
    a.changed.notify_all();
}

}  // namespace

void procedureStarting() {
    change([](Activity& a) {
        ++a.alive;
        ++a.working;
    });
}

void procedureEnded() {
    change([](Activity& a) {
        --a.alive;
        --a.working;
    });
}

bool isProcedureThread() {
    return procedureThread;
}

void markProcedureThread() {
    procedureThread = true;
}

void inputGiven() {
    change([](Activity& a) { ++a.untaken; });
}

void inputTaken() {
    change([](Activity& a) { --a.untaken; });
}

// counted_ keeps the constructing thread's flag, so the destructor undoes exactly what the
// constructor did.
WaitingForUser::WaitingForUser() : counted_(procedureThread) {
    if (counted_) {
        change([](Activity& a) { --a.working; });
    }
}

WaitingForUser::~WaitingForUser() {
    if (counted_) {
        change([](Activity& a) { ++a.working; });
    }
}

bool waitUntilSettled(std::chrono::milliseconds timeout) {
    auto& a = activity();
    std::unique_lock lock(a.mutex);
    return a.changed.wait_for(lock, timeout, [&] { return a.working == 0 && a.untaken == 0; });
}

int procedureCount() {
    auto& a = activity();
    std::lock_guard lock(a.mutex);
    return a.alive;
}

bool waitForProcedures(int remaining, std::chrono::milliseconds timeout) {
    auto& a = activity();
    std::unique_lock lock(a.mutex);
    return a.changed.wait_for(lock, timeout, [&] { return a.alive <= remaining; });
}

}  // namespace zev::ui_activity
