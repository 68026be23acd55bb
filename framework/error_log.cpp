/*
 * Appends lines to the file TVKError.Log in the given folder, under one mutex. Opens are counted:
 * each Open raises usage_, and Close only shuts the file when the count falls to zero or the close
 * is forced. Write needs the file to be open.
 */
#include "framework/error_log.h"

#include "runtime/core/text.h"

namespace zev {

StandardErrorLog::StandardErrorLog(std::filesystem::path folder)
    : path_(std::move(folder) / "TVKError.Log") {}

StandardErrorLog::~StandardErrorLog() {
    Close(true);
}

// The count rises even when the open fails, so each Open still needs a matching Close.
Level StandardErrorLog::Open(bool force) {
    std::lock_guard lock(mutex_);
    ++usage_;
    if (file_ != nullptr && !force) {
        return Level::Done;
    }
    // A forced open reopens the file and keeps the raised count.
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    // Append mode: created when missing, shared with any other writer.
    file_ = std::fopen(path_.c_str(), "a+");
    return file_ != nullptr ? Level::Done : Level::Reported;
}

// Open, Open, Close leaves usage_ at 1 and the file open; the next Close brings it to 0 and closes
// the file. A forced close ignores the count and resets it to 0.
Level StandardErrorLog::Close(bool force) {
    std::lock_guard lock(mutex_);
    if (usage_ > 0) {
        --usage_;
    }
    if (file_ == nullptr || (usage_ > 0 && !force)) {
        return Level::Done;
    }
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    usage_ = 0;
    return closed ? Level::Done : Level::Reported;
}

Level StandardErrorLog::Write(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) {
        return Level::Reported;
    }
    // The line is cut to kMaxLine characters before the newline is added, and each line is flushed
    // at once.
    const std::string_view cut = text::firstChars(line, kMaxLine);
    const bool written = std::fwrite(cut.data(), 1, cut.size(), file_) == cut.size() &&
                         std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    return written ? Level::Done : Level::Reported;
}

}  // namespace zev
