#pragma once
// Refusals of the file system that root never meets (a read-only folder, a file without read
// permission): a test runs the part that must meet them as the user "nobody".

#include <functional>

namespace zev::testing {

// Runs `work` and returns what it returns. As root (as CI runs the tests) it runs in a forked
// child that gave up root for "nobody", and the child's exit status is returned: 200 when root
// could not be given up, -1 when the child did not exit normally. The child must not touch what
// other threads of the test hold locked; files it reads or writes need permissions for others.
int asUnprivileged(const std::function<int()>& work);

}  // namespace zev::testing
