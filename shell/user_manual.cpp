#include "shell/user_manual.h"

#include <cstdlib>
#include <filesystem>

namespace zev {

std::string userManualAddress(const std::string& section) {
    const char* folder = std::getenv("ZEV_MANUAL_DIR");
    const std::filesystem::path page =
        std::filesystem::path(folder != nullptr ? folder : ZEV_MANUAL_FOLDER) / "index.html";
    std::string address = "file://" + std::filesystem::absolute(page).string();
    if (!section.empty()) {
        address += "#" + section;
    }
    return address;
}

}  // namespace zev
