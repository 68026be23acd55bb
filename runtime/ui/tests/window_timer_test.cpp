// A window's timer, as the report run uses it: each tick prints a batch of records, and work
// done during a tick asks whether the person pressed something meanwhile, so Cancel is handled
// at once. Ticks never pile up behind a slow one.

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "runtime/ui/tests/headless_procedure.h"

namespace zev::testing {
namespace {

constexpr int kRecords = 60;
constexpr int kPerTick = 25;

WindowDescription progressWindow() {
    WindowDescription window;
    window.title = "Generating Report";
    window.procedure = "ReporteInscripcion";
    window.controls = {
        described("?Progreso", ControlKind::Progress),
        described("?Porcentaje", ControlKind::Prompt, "  0% Completed"),
        described("?Cancelar", ControlKind::Button, "Cancel"),
    };
    return window;
}

// The report run: a batch of records per tick, stopping early when something waits for the
// window (the work of each record is the test's).
class ReportRun {
public:
    explicit ReportRun(HeadlessProcedure& procedure) : procedure_(procedure) {}
    std::function<void(Window&, int record)> work;  // on the procedure's thread

    void onEvent(Window& window, const Event& e) {
        if (e.code == kEventOpenWindow) {
            window.setTimer(1);
        } else if (e.code == kEventTimer) {
            printBatch(window);
        } else if ((e.code == kEventAccepted && e.control == window.control("?Cancelar")) ||
                   e.code == kEventCloseWindow) {
            window.setTimer(0);
            procedure_.note("cancelled after " + std::to_string(printed_));
        }
    }

private:
    void printBatch(Window& window) {
        for (int i = 0; i < kPerTick && printed_ < kRecords; ++i) {
            if (window.inputWaiting()) {
                procedure_.note("stopped after " + std::to_string(printed_));
                return;
            }
            ++printed_;
            if (work) {
                work(window, printed_);
            }
        }
        const int percent = printed_ * 100 / kRecords;
        window.setValue(window.control("?Progreso"), std::to_string(percent));
        procedure_.note("printed " + std::to_string(printed_));
        if (printed_ == kRecords) {
            window.setTimer(0);
        }
    }

    HeadlessProcedure& procedure_;
    int printed_ = 0;
};

using WindowTimerTest = HeadlessTest;

TEST_F(WindowTimerTest, EachTickPrintsABatchUntilTheRunEndsAndStopsTheTimer) {
    auto& procedure = newProcedure();
    ReportRun run(procedure);
    procedure.onEvent = [&run](Window& w, const Event& e) { run.onEvent(w, e); };
    auto window = open(procedure, progressWindow());
    EXPECT_EQ(window.timer(), 1);
    EXPECT_TRUE(procedure.notes().empty());  // nothing before the first tick

    window.tick();
    EXPECT_EQ(window.shown("?Progreso"), "41");
    window.tick();
    window.tick();
    EXPECT_EQ(procedure.notes(),
              (std::vector<std::string>{"printed 25", "printed 50", "printed 60"}));
    EXPECT_EQ(window.shown("?Progreso"), "100");
    EXPECT_EQ(window.timer(), 0);
    EXPECT_THROW(window.tick(), std::logic_error);
    const auto events = procedure.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "523"), 3);
}

TEST_F(WindowTimerTest, CancelOrEscapePressedWhileATickWorksIsSeenAtTheNextRecord) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        auto& procedure = newProcedure();
        ReportRun run(procedure);
        std::promise<void> printing;
        // The first record takes until the person has pressed something.
        run.work = [&printing](Window& window, int record) {
            if (record != 1) {
                return;
            }
            printing.set_value();
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!window.inputWaiting() && std::chrono::steady_clock::now() < limit) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        procedure.onEvent = [&run](Window& w, const Event& e) { run.onEvent(w, e); };
        auto window = open(procedure, progressWindow());
        std::thread ticker([&] { window.tick(); });
        printing.get_future().wait();
        if (escape) {
            window.pressKey(kKeyEscape);
        } else {
            window.press("?Cancelar");
        }
        ticker.join();
        EXPECT_EQ(procedure.notes(),
                  (std::vector<std::string>{"stopped after 1", "cancelled after 1"}));
        EXPECT_EQ(window.timer(), 0);
    }
}

TEST(WindowInputTicks, ATickWaitingTakesNoOtherAndTicksDoNotCountAsActions) {
    WindowInput input;
    const auto given = [&input](UserInput::Kind kind, int control = 0) {
        UserInput made;
        made.kind = kind;
        made.control = control;
        input.push(std::move(made));
    };
    given(UserInput::Kind::Tick);
    given(UserInput::Kind::Tick);
    EXPECT_FALSE(input.actionWaiting());
    given(UserInput::Kind::Press, 3);
    given(UserInput::Kind::Tick);
    EXPECT_TRUE(input.actionWaiting());
    EXPECT_EQ(input.lastSequence(), 2u);  // the two later ticks were dropped
    EXPECT_EQ(input.tryTake()->kind, UserInput::Kind::Tick);
    EXPECT_EQ(input.tryTake()->control, 3);
    EXPECT_FALSE(input.tryTake().has_value());
    given(UserInput::Kind::Tick);  // the one before was taken: this one counts
    EXPECT_EQ(input.tryTake()->kind, UserInput::Kind::Tick);
}

}  // namespace
}  // namespace zev::testing
