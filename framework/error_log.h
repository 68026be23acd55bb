#pragma once
// Where the error manager writes the messages it logs.

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "framework/level.h"

namespace zev {

class ErrorLog {
public:
    virtual ~ErrorLog() = default;
    // Each returns Level::Done or, when the file cannot be used, Level::Reported.
    virtual Level Open(bool force) = 0;
    virtual Level Close(bool force) = 0;
    virtual Level Write(std::string_view line) = 0;
};

// The text file "TVKError.Log". Opens nest: only the first open and the last close touch the
// file, unless forced. Thread-safe.
class StandardErrorLog : public ErrorLog {
public:
    static constexpr std::size_t kMaxLine = 1024;

    explicit StandardErrorLog(std::filesystem::path folder = {});
    ~StandardErrorLog() override;

    Level Open(bool force) override;
    Level Close(bool force) override;
    // Adds one line of at most kMaxLine characters.
    Level Write(std::string_view line) override;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    int usage_ = 0;
};

}  // namespace zev
