#pragma once
// The file selector the forms use to pick attachment files: the desktop's open dialog with a
// title, a starting folder and file, and named filters.

#include <string>

namespace zev {

class FileSelector {
public:
    void Init();
    // Replaces the filters with one; AddMask appends another.
    void SetMask(const std::string& description, const std::string& pattern);
    void AddMask(const std::string& description, const std::string& pattern);
    // Shows the dialog and returns the chosen file. With keepDirectory the thread's current
    // folder is the same afterwards; without it, the default directory stays current.
    std::string Ask(bool keepDirectory);

    std::string defaultDirectory;
    std::string defaultFile;
    unsigned flags = 0;
    std::string maskString;  // description|pattern|description|pattern...
    std::string savePath;
    std::string windowTitle;
    bool clearOnCancel = false;
    bool dialogCancelled = false;
};

}  // namespace zev
