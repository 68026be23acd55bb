/*
 * Starts a program detached in a given folder and waits for it on a background thread only to
 * collect its exit status.
 */
#include "runtime/ui/program_launch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace zev {

bool launchProgram(const std::string& program, const std::filesystem::path& folder,
                   std::string* error) {
    std::string path = program;
    // A name with no '/' that exists in `folder` runs from there ("tool" in /data becomes
    // "/data/tool"); otherwise posix_spawnp searches PATH.
    const bool bare = program.find('/') == std::string::npos;
    if (bare && std::filesystem::exists(folder / program)) {
        path = (folder / program).string();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The program's only argument is argv[0], its own path.
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        if (error != nullptr) {
            *error = std::strerror(failed);
        }
        return false;
    }
    // Reaped in the background so the finished program leaves no zombie behind.
    std::thread([child] {
        int status = 0;
        // Waiting resumes when a signal interrupts it.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace zev
