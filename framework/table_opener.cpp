/*
 * Opens and closes driver tables either as each thread asks or shared across threads, with an
 * already-open result counted as success. The thread opener passes each call straight to the
 * driver. The shared opener looks up one usage record per table key, opens the driver only while
 * no user holds it and closes it only for the last user, all under that record's mutex.
 */
#include "framework/table_opener.h"

#include <map>
#include <mutex>

#include "runtime/core/runtime_error.h"

namespace zev {
namespace {

// Turns kErrorAlreadyOpen into kErrorNone and clears the runtime error it set, so opening an open
// table reads as done.
int openCounting52AsDone(TableDriver& table, std::uint8_t mode) {
    const int code = table.open(mode);
    if (code == kErrorAlreadyOpen) {
        clearRuntimeError();
        return kErrorNone;
    }
    return code;
}

class ThreadOpener : public TableOpener {
public:
    int Open(TableDriver& table, std::uint8_t mode) override {
        return openCounting52AsDone(table, mode);
    }
    int Close(TableDriver& table) override { return table.close(); }
};

struct SharedUsage {
    std::mutex lock;
    int users = 0;
};

SharedUsage& usageOf(const std::string& tableKey) {
    static std::mutex registryLock;
    static std::map<std::string, SharedUsage> usages;
    std::lock_guard guard(registryLock);
    return usages[tableKey];  // map nodes never move, so the reference stays valid
}

class SharedOpener : public TableOpener {
public:
    explicit SharedOpener(SharedUsage& usage) : usage_(usage) {}

    int Open(TableDriver& table, std::uint8_t mode) override {
        std::lock_guard guard(usage_.lock);
        if (usage_.users == 0) {
            // A failed first open leaves the count at zero, so the next caller tries the physical
            // open again.
            if (const int code = openCounting52AsDone(table, mode)) {
                return code;
            }
        }
        ++usage_.users;
        return kErrorNone;
    }
    int Close(TableDriver& table) override {
        std::lock_guard guard(usage_.lock);
        // If the last close fails the count stays at one, so the table still counts as open.
        if (usage_.users == 1) {
            if (const int code = table.close()) {
                return code;
            }
        }
        // A close with no users changes nothing and still returns kErrorNone.
        if (usage_.users > 0) {
            --usage_.users;
        }
        return kErrorNone;
    }

private:
    SharedUsage& usage_;
};

}  // namespace

std::unique_ptr<TableOpener> makeThreadOpener() {
    return std::make_unique<ThreadOpener>();
}

std::unique_ptr<TableOpener> makeSharedOpener(const std::string& tableKey) {
    return std::make_unique<SharedOpener>(usageOf(tableKey));
}

}  // namespace zev
