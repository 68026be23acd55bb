/*
 * Checks the procedure table: procedures are registered by name with addProcedure and run through
 * callProcedure or a WindowController's numbered children, and a name that is missing or a thread
 * that cannot start is reported through message boxes. The fixture installs scripted message boxes
 * for each test and puts the previous ones back in TearDown. Before that, it waits until no
 * procedure is running, so a procedure on its own thread cannot outlive its test. Each added
 * procedure records, under the fixture's mutex, what it saw into `runs`, and a test reads that map
 * only after waiting on ui_activity.
 */
#include "framework/procedure_table.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <map>
#include <mutex>
#include <thread>

#include "framework/window_controller.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/scripted_message_boxes.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

// What a procedure saw when it ran.
struct Seen {
    std::thread::id thread;
    Request request = Request::None;
    Request globalRequest = Request::None;
    std::size_t stackBytes = 0;
};

// Gets the calling thread's stack size with the GNU pthread_getattr_np extension. If the
// attributes cannot be read it returns 0, so a stack-size expectation fails instead of reading
// garbage.
std::size_t stackOfThisThread() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return 0;
    }
    std::size_t bytes = 0;
    pthread_attr_getstacksize(&attributes, &bytes);
    pthread_attr_destroy(&attributes);
    return bytes;
}

class ProcedureTableTest : public ::testing::Test {
protected:
    // installMessageBoxes hands back the boxes it replaces; keeping them is what lets TearDown
    // restore them.
    void SetUp() override { previous_ = installMessageBoxes(boxes); }
    void TearDown() override {
        // Waiting comes first so that no procedure is still running, and writing `runs` or showing
        // a box, when the table is cleared and the boxes are swapped back.
        EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
        clearProcedures();
        installMessageBoxes(previous_);
    }

    // Adds a procedure that notes how it ran and answers `response`.
    void add(const std::string& name, bool ownThread, std::size_t stackBytes,
             Response response = Response::Completed) {
        // The lock is needed because procedures on their own thread write `runs` from another
        // thread while the test thread may read it.
        addProcedure(name, {[this, name, response](Request request) {
                                std::lock_guard lock(mutex);
                                // globalRequest() is read inside the procedure, so a test can
                                // compare the request the table made global for the call with the
                                // argument it passed.
                                runs[name] = {std::this_thread::get_id(), request, globalRequest(),
                                              stackOfThisThread()};
                                return response;
                            },
                            ownThread, stackBytes});
    }
    // Joins title and text as "title: text", so one string comparison checks both.
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const auto& shown : boxes->shown()) {
            texts.push_back(shown.title + ": " + shown.text);
        }
        return texts;
    }

    testing::TestFolder folder;
    ErrorManager errors{folder.path()};
    std::shared_ptr<ScriptedMessageBoxes> boxes = std::make_shared<ScriptedMessageBoxes>();
    std::mutex mutex;
    std::map<std::string, Seen> runs;

private:
    std::shared_ptr<MessageBoxes> previous_;
};

// A form runs on its caller's thread and answers; a list or a help window gets a thread of its
// own with the stack it asked for. Names ignore case.
TEST_F(ProcedureTableTest, EachProcedureRunsWhereItsEntrySaysWithTheRequestItWasCalledWith) {
    // A size well above kSafeStackBytes, so the stack check below shows that the entry's own size
    // reached the new thread.
    constexpr std::size_t kLargeStack = 3 * kSafeStackBytes;
    add("FichaCuentasBancarias", false, 0, Response::Cancelled);
    add("RegistroEmpresa", true, kLargeStack);

    // The names are passed in a different case from the one they were added under, which exercises
    // lookup that ignores case.
    EXPECT_EQ(callProcedure(errors, "fichacuentasbancarias", Request::Change), Response::Cancelled);
    EXPECT_EQ(callProcedure(errors, "REGISTROEMPRESA", Request::View), Response::Completed);
    // RegistroEmpresa runs on a thread of its own, so `runs` is only complete once no procedure is
    // left running.
    ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));

    std::lock_guard lock(mutex);
    const Seen form = runs.at("FichaCuentasBancarias");
    EXPECT_EQ(form.thread, std::this_thread::get_id());
    EXPECT_EQ(form.request, Request::Change);
    EXPECT_EQ(form.globalRequest, Request::Change);
    const Seen list = runs.at("RegistroEmpresa");
    EXPECT_NE(list.thread, std::this_thread::get_id());
    EXPECT_EQ(list.request, Request::View);
    EXPECT_EQ(list.globalRequest, Request::View);
    // Checked with GE, not EQ, because the reported stack size is only required to reach what the
    // entry asked for.
    EXPECT_GE(list.stackBytes, kLargeStack);
    EXPECT_TRUE(boxes->shown().empty());
}

// A procedure the program does not have, or whose thread cannot be made, is a message and a
// cancelled answer, never a crash.
TEST_F(ProcedureTableTest, AMissingProcedureOrAThreadThatCannotBeMadeIsReported) {
    // 1 << 60 bytes cannot be allocated, so starting the thread fails and the procedure body never
    // runs.
    add("Imposible", true, std::size_t{1} << 60);  // more stack than any machine has
    // Taken before the calls, so the check below shows that a failed start leaves no procedure
    // counted as running.
    const int before = ui_activity::procedureCount();

    EXPECT_EQ(callProcedure(errors, "NoExiste", Request::Insert), Response::Cancelled);
    EXPECT_EQ(callProcedure(errors, "Imposible"), Response::Cancelled);
    EXPECT_EQ(ui_activity::procedureCount(), before);
    EXPECT_EQ(findProcedure("NoExiste"), nullptr);
    // The entry stays registered, and is found in lower case, even though its thread could not be
    // made.
    EXPECT_NE(findProcedure("imposible"), nullptr);
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(shownTexts()[0],
              "Procedimiento no definido: El Procedimiento NoExiste no fue definido.");
    // rfind with position 0 is a prefix test: whatever follows the prefix is the system's reason
    // for the failure, so it is not compared.
    EXPECT_EQ(shownTexts()[1].rfind("Procedimiento no iniciado: No se pudo iniciar el "
                                    "procedimiento Imposible: ",
                                    0),
              0u)
        << shownTexts()[1];
    std::lock_guard lock(mutex);
    EXPECT_TRUE(runs.empty());
}

// A window runs its children by number through the table; in view request it runs none.
TEST_F(ProcedureTableTest, AWindowRunsItsChildrenByNumberExceptInViewRequest) {
    add("FichaInformacionFinanciera", false, 0);
    WindowController form(errors);
    form.AddChild(7, "FichaInformacionFinanciera");
    form.AddChild(9, "FichaEmpresaBIM");  // not part of the program

    // In View request, RunChild answers Cancelled without running the child and without a message,
    // even though the call itself asks for Insert.
    form.request = Request::View;
    EXPECT_EQ(form.RunChild(7, Request::Insert), Response::Cancelled);
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(runs.empty());
    }
    form.request = Request::Change;
    // The request given to RunChild, not the window's own request, is the one the child receives.
    EXPECT_EQ(form.RunChild(7, Request::Delete), Response::Completed);
    EXPECT_EQ(form.RunChild(9, Request::Insert), Response::Cancelled);
    // No child is registered under 3, so the message names the number where a procedure name would
    // go.
    EXPECT_EQ(form.RunChild(3, Request::Insert), Response::Cancelled);
    std::lock_guard lock(mutex);
    EXPECT_EQ(runs.at("FichaInformacionFinanciera").request, Request::Delete);
    // Only two messages appear: the refusal in View request showed none.
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{
                  "Procedimiento no definido: El Procedimiento FichaEmpresaBIM no fue definido.",
                  "Procedimiento no definido: El Procedimiento 3 no fue definido."}));
}

}  // namespace
}  // namespace zev
