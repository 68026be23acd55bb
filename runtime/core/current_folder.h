#pragma once
// The current folder of each thread. Threads share the process's current directory, so the
// program never changes it: a procedure that "changes folder" changes its thread's current folder,
// and everything it starts receives absolute paths and that folder as working folder.

#include <filesystem>

namespace zev {

// The calling thread's current folder: the one set on it, else the one it inherited when it was
// started, else the process's current directory.
std::filesystem::path currentFolder();
void setCurrentFolder(const std::filesystem::path& folder);

// Sets the calling thread's current folder back to what it was when this was made.
class CurrentFolderRestorer {
public:
    CurrentFolderRestorer() : saved_(currentFolder()) {}
    ~CurrentFolderRestorer() { setCurrentFolder(saved_); }
    CurrentFolderRestorer(const CurrentFolderRestorer&) = delete;
    CurrentFolderRestorer& operator=(const CurrentFolderRestorer&) = delete;

private:
    std::filesystem::path saved_;
};

}  // namespace zev
