/*
 * Tests four runtime pieces: procedure threads, program launch, and the drag setting. For
 * procedure threads, it checks the stack-size floor, the start and end hooks (including for a body
 * that throws) and each thread's own current folder. It also launches an outside program in a
 * given folder and checks that a missing program is reported, and it reads and writes the
 * drag-full-windows setting with no desktop. Each procedure test calls waitForProcedures with zero
 * before checking results, so the threads' side effects are complete when read.
 */
#include "runtime/ui/procedure_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "runtime/core/current_folder.h"
#include "runtime/ui/drag_setting.h"
#include "runtime/ui/program_launch.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

// Reads the calling thread's stack size through the GNU pthread_getattr_np extension; the
// attributes it fills must be destroyed afterwards, which is why the size is copied out first.
std::size_t ownStackBytes() {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    std::size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

TEST(ProcedureThreadTest, SmallStacksAreRaisedToTheSafeMinimumAndHooksRunAround) {
    std::atomic<std::size_t> stack{0};
    std::atomic<int> started{0};
    std::atomic<int> ended{0};
    // The hooks capture this test's locals by reference, so they are cleared at the end; left set,
    // a later procedure thread would touch dead variables.
    setProcedureThreadHooks([&] { ++started; }, [&] { ++ended; });
    // 25000 bytes is a request below kSafeStackBytes, so the thread's real stack must come out at
    // least at that minimum.
    ASSERT_TRUE(startProcedure("Pequeño", 25000, [&] { stack = ownStackBytes(); }));
    ASSERT_TRUE(startProcedure("Falla", 25000, [] { throw std::runtime_error("roto"); }));
    // Waits until no procedure thread remains, up to 30 seconds, so both hook counts and the stack
    // value are final.
    ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    setProcedureThreadHooks({}, {});
    EXPECT_GE(stack.load(), kSafeStackBytes);
    EXPECT_EQ(started.load(), 2);
    EXPECT_EQ(ended.load(), 2);  // a procedure that throws still releases its thread
    // A large request is passed through unchanged: the size is only ever raised, never capped.
    EXPECT_EQ(procedureStackBytes(50'000'000), 50'000'000u);
}

TEST(ProcedureThreadTest, ANewThreadInheritsTheCurrentFolderAndChangesOnlyItsOwn) {
    testing::TestFolder folder;
    const auto processFolder = std::filesystem::current_path();
    std::filesystem::path seen;
    {
        // Restores this thread's folder when the block ends, so the process folder check after it
        // is not disturbed by the folder set here.
        CurrentFolderRestorer restore;
        setCurrentFolder(folder.path());
        ASSERT_TRUE(startProcedure("Hija", 0, [&] {
            seen = currentFolder();
            // The child moves to the root; the parent's folder, checked after the wait, must still
            // be the test folder.
            setCurrentFolder("/");
        }));
        ASSERT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
        EXPECT_EQ(currentFolder(), folder.path());
    }
    EXPECT_EQ(seen, folder.path());
    EXPECT_EQ(std::filesystem::current_path(), processFolder);
}

TEST(ProgramLaunchTest, StartsInTheGivenFolderWithoutWaitingAndReportsAMissingProgram) {
    testing::TestFolder folder;
    const auto script = folder.path() / "subir";
    // The script writes its working directory into donde.txt, which shows the folder the program
    // was started in; owner_all makes it executable.
    std::ofstream(script) << "#!/bin/sh\npwd > donde.txt\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::string error;
    ASSERT_TRUE(launchProgram("subir", folder.path(), &error)) << error;
    const auto written = folder.path() / "donde.txt";
    const auto empty = [&] {
        std::error_code missing;
        return !std::filesystem::exists(written) ||
               std::filesystem::file_size(written, missing) == 0;
    };
    // launchProgram returns without waiting, so this polls for up to 5 seconds (500 × 10 ms); the
    // size check covers a file created but not yet written.
    for (int i = 0; i < 500 && empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string where;
    std::getline(std::ifstream(written), where);
    EXPECT_EQ(where, folder.path().string());

    // A program that cannot be found makes launchProgram return false and fill in the error text.
    EXPECT_FALSE(launchProgram("no-existe-este-programa", folder.path(), &error));
    EXPECT_FALSE(error.empty());
}

// With no desktop setting to read, the value stays off even after writing true.
TEST(DragSettingTest, WithoutADesktopSettingItReadsOffAndWritingChangesNothing) {
    EXPECT_FALSE(dragFullWindows());
    setDragFullWindows(true);
    EXPECT_FALSE(dragFullWindows());
}

}  // namespace
}  // namespace zev
