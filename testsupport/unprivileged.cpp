/*
 * Runs work directly when not root. As root, it forks a child that drops to gid and uid 65534 and
 * returns work's result as the child's exit status.
 */
#include "testsupport/unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

namespace zev::testing {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kStillRoot = 200;

}  // namespace

int asUnprivileged(const std::function<int()>& work) {
    if (geteuid() != 0) {
        return work();
    }
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // The group is changed first, because setgid is no longer allowed once setuid has given up
        // root.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            _exit(kStillRoot);
        }
        _exit(work());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zev::testing
