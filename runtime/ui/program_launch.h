#pragma once
// Starting an outside program without waiting for it.

#include <filesystem>
#include <string>

namespace zev {

// Starts `program` with no arguments and `folder` as its working folder, and does not wait for
// it. A bare name is looked for in `folder` first, then along PATH. Returns false with the
// system's reason in *error when it could not be started.
bool launchProgram(const std::string& program, const std::filesystem::path& folder,
                   std::string* error);

}  // namespace zev
