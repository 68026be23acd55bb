#include "runtime/core/current_folder.h"

#include <optional>

namespace zev {
namespace {

// Filled on first use from the process's current directory; if that lookup fails, it holds an
// empty path.
thread_local std::optional<std::filesystem::path> threadFolder;

}  // namespace

std::filesystem::path currentFolder() {
    if (!threadFolder) {
        std::error_code error;
        threadFolder = std::filesystem::current_path(error);
    }
    return *threadFolder;
}

void setCurrentFolder(const std::filesystem::path& folder) {
    // A relative folder is joined onto the thread's current one.
    threadFolder = folder.is_absolute() ? folder : currentFolder() / folder;
}

}  // namespace zev
