/*
 * Runs procedures as detached threads with a stack of at least kSafeStackBytes. Each thread takes
 * the current folder its starter had, reports its start and end to ui_activity, and runs the start
 * and end hooks around its procedure. runAsProcedure does the same on the calling thread, but does
 * not change the folder.
 */
#include "runtime/ui/procedure_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>

#include "runtime/core/current_folder.h"
#include "runtime/ui/ui_activity.h"

namespace zev {
namespace {

std::mutex hooksMutex;
std::function<void()> startHook;
std::function<void()> endHook;

struct Launch {
    std::string name;
    std::function<void()> procedure;
    std::filesystem::path folder;
};

// The hooks are copied under the lock, so a later setProcedureThreadHooks does not change a run
// already under way. The end hook runs even when the start hook or the procedure throws.
void runGuarded(const std::string& name, const std::function<void()>& procedure) {
    std::function<void()> onStart;
    std::function<void()> onEnd;
    {
        std::lock_guard lock(hooksMutex);
        onStart = startHook;
        onEnd = endHook;
    }
    try {
        if (onStart) {
            onStart();
        }
        procedure();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "el procedimiento %s terminó por un error: %s\n", name.c_str(),
                     failure.what());
    } catch (...) {
        std::fprintf(stderr, "el procedimiento %s terminó por un error\n", name.c_str());
    }
    if (onEnd) {
        onEnd();
    }
}

void* threadMain(void* argument) {
    // Takes ownership of the Launch that startProcedure released.
    std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
    ui_activity::markProcedureThread();
    setCurrentFolder(launch->folder);
    runGuarded(launch->name, launch->procedure);
    // Destroys the procedure and what it captured before the thread counts as ended.
    launch.reset();
    ui_activity::procedureEnded();
    return nullptr;
}

}  // namespace

std::size_t procedureStackBytes(std::size_t asked) {
    // Asking 64 KB gives 8 MiB; asking 16 MiB keeps 16 MiB.
    return asked < kSafeStackBytes ? kSafeStackBytes : asked;
}

void setProcedureThreadHooks(std::function<void()> onStart, std::function<void()> onEnd) {
    std::lock_guard lock(hooksMutex);
    startHook = std::move(onStart);
    endHook = std::move(onEnd);
}

bool startProcedure(std::string name, std::size_t stackBytes, std::function<void()> procedure,
                    std::string* error) {
    auto launch =
        std::make_unique<Launch>(Launch{std::move(name), std::move(procedure), currentFolder()});
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, procedureStackBytes(stackBytes));
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // Counted before the thread exists, so it can never end before it is counted; a failed create
    // takes the count back.
    ui_activity::procedureStarting();
    pthread_t thread;
    const int failed = pthread_create(&thread, &attributes, threadMain, launch.get());
    pthread_attr_destroy(&attributes);
    if (failed != 0) {
        ui_activity::procedureEnded();
        if (error != nullptr) {
            *error = std::strerror(failed);
        }
        return false;
    }
    launch.release();  // the thread owns it now
    return true;
}

void runAsProcedure(const std::string& name, const std::function<void()>& procedure) {
    ui_activity::procedureStarting();
    ui_activity::markProcedureThread();
    runGuarded(name, procedure);
    ui_activity::procedureEnded();
}

}  // namespace zev
