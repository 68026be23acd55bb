/*
 * Maps a path that does not exist to the single entry in its folder whose name matches it ignoring
 * case; otherwise it returns the path as given.
 */
#include "runtime/core/file_names.h"

#include "runtime/core/ini_names.h"

namespace zev {

std::filesystem::path resolveFileName(const std::filesystem::path& path) {
    std::error_code error;
    if (path.empty() || std::filesystem::exists(path, error)) {
        return path;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string wanted = path.filename().string();
    std::filesystem::path found;
    int matches = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (sameNameIgnoringCase(entry.path().filename().string(), wanted)) {
            // A bare name stays bare, so the result keeps the caller's form instead of gaining the
            // folder ".".
            found = path.has_parent_path() ? entry.path() : entry.path().filename();
            ++matches;
        }
    }
    return matches == 1 ? found : path;
}

}  // namespace zev
