/*
 * Turns the selector's fields into a request for the desktop's file dialog and returns the chosen
 * name. SetMask and AddMask build maskString as alternating description and pattern parts, which
 * Ask splits into filters; Ask may move the current folder for the dialog and move it back
 * afterwards.
 */
#include "framework/file_selector.h"

#include <sstream>
#include <vector>

#include "runtime/core/current_folder.h"
#include "runtime/ui/desktop.h"

namespace zev {
namespace {

constexpr unsigned kDefaultFlags = 16;
constexpr const char* kAllFiles = "All Files|*.*";

// Pairs the parts split at '|': "Text|*.txt|All|*.*" gives two filters, an unpaired last part is
// dropped, and an empty mask offers all files.
std::vector<FileFilter> filtersOf(const std::string& mask) {
    std::vector<std::string> parts;
    std::stringstream split(mask.empty() ? kAllFiles : mask);
    for (std::string part; std::getline(split, part, '|');) {
        parts.push_back(part);
    }
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        filters.push_back({parts[i], parts[i + 1]});
    }
    return filters;
}

}  // namespace

void FileSelector::Init() {
    windowTitle = "Select A File";
    flags = kDefaultFlags;
}

void FileSelector::SetMask(const std::string& description, const std::string& pattern) {
    maskString = description + "|" + pattern;
}

void FileSelector::AddMask(const std::string& description, const std::string& pattern) {
    if (maskString.empty()) {
        SetMask(description, pattern);
    } else {
        maskString += "|" + description + "|" + pattern;
    }
}

std::string FileSelector::Ask(bool keepDirectory) {
    dialogCancelled = false;
    // Taken before the default directory is made current, so the original folder can be put back
    // after the dialog.
    if (keepDirectory) {
        savePath = currentFolder().string();
    }
    if (!defaultDirectory.empty()) {
        setCurrentFolder(defaultDirectory);
    }
    FileDialogRequest request;
    request.title = windowTitle;
    request.folder = currentFolder().string();
    request.file = defaultFile;
    request.filters = filtersOf(maskString);
    // On cancel the default file is what comes back, unless clearOnCancel empties it.
    std::string chosen = defaultFile;
    if (const auto answer = currentDesktop()->askFileName(request)) {
        chosen = *answer;
    } else {
        dialogCancelled = true;
        if (clearOnCancel) {
            chosen.clear();
        }
    }
    if (keepDirectory) {
        setCurrentFolder(savePath);
    }
    return chosen;
}

}  // namespace zev
