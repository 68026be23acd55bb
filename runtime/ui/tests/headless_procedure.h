#pragma once
// What the headless tests of single windows share: a procedure that runs one window on a thread
// of its own, hands each event to the test's handler and logs it ("code" or "code:control"),
// and the headless desktop installed around each test.

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/bindings.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/window.h"

namespace zev::testing {

class HeadlessProcedure {
public:
    std::function<void()> beforeOpen;                    // binds the window's variables
    std::function<void(Window&, const Event&)> onEvent;  // on the procedure's thread

    void run(const WindowDescription& description) {
        BindingScope scope;
        if (beforeOpen) {
            beforeOpen();
        }
        Window window(description);
        for (Event e = window.accept(); e.code != kEventNone; e = window.accept()) {
            if (onEvent) {
                onEvent(window, e);
            }
            log(window, e);
            if (e.code == kEventCloseWindow || e.code == kEventCloseDown) {
                break;
            }
        }
    }
    // Leaves a note from the procedure's thread, for the test to read.
    void note(std::string text) {
        std::lock_guard lock(mutex_);
        notes_.push_back(std::move(text));
    }
    std::vector<std::string> notes() const {
        std::lock_guard lock(mutex_);
        return notes_;
    }
    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    void log(const Window& window, const Event& e) {
        std::string entry = std::to_string(e.code);
        if (const auto* described = window.describe(e.control)) {
            entry += ":" + described->name;
        }
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(entry));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::string> notes_;
};

class HeadlessTest : public ::testing::Test {
protected:
    void TearDown() override { desktop->uninstall(); }

    // Starts a procedure that opens `description` and returns its window once it waits.
    HeadlessWindow open(HeadlessProcedure& procedure, const WindowDescription& description) {
        EXPECT_TRUE(startProcedure(description.procedure, 0,
                                   [&procedure, description] { procedure.run(description); }));
        desktop->settle();
        return desktop->window(description.procedure);
    }
    // Procedures outlive the test body: their threads end when the desktop shuts down.
    HeadlessProcedure& newProcedure() { return procedures_.emplace_back(); }

    std::list<HeadlessProcedure> procedures_;
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
};

inline ControlDescription described(std::string name, ControlKind kind, std::string text = {},
                                    std::string use = {}, std::string picture = {}) {
    ControlDescription made;
    made.name = std::move(name);
    made.kind = kind;
    made.text = std::move(text);
    made.use = std::move(use);
    made.picture = std::move(picture);
    return made;
}

}  // namespace zev::testing
