#pragma once
// Which procedure threads are working and which wait for the user. A test drives the windows
// like a person: it acts, then waits until every procedure thread is waiting for the user again
// (or has ended) before it looks at the screen.

#include <chrono>

namespace zev::ui_activity {

// Procedure threads count as working from when they are started until they end.
void procedureStarting();
void procedureEnded();
bool isProcedureThread();
void markProcedureThread();

// Input given to a waiting thread counts as work until that thread takes it.
void inputGiven();
void inputTaken();

// Marks the calling procedure thread as waiting for the user while it lives.
class WaitingForUser {
public:
    WaitingForUser();
    ~WaitingForUser();
    WaitingForUser(const WaitingForUser&) = delete;
    WaitingForUser& operator=(const WaitingForUser&) = delete;

private:
    bool counted_;
};

// Waits until no procedure thread works and no input is untaken; false when the time ran out.
bool waitUntilSettled(std::chrono::milliseconds timeout);
// The number of procedure threads alive.
int procedureCount();
// Waits until at most `remaining` procedure threads are alive; false when the time ran out.
bool waitForProcedures(int remaining, std::chrono::milliseconds timeout);

}  // namespace zev::ui_activity
