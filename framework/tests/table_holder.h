#pragma once
// Another station holding a table file while a test runs: the table-holder program started as
// a process of its own (see table_holder_main.cpp), so its locks are another process's, as a
// second workstation's would be.
//
// The constructor returns once the holder holds (or could not); letting go, or destroying the
// object, ends the process. Started with posix_spawn and close-on-exec pipes, so tests whose
// procedures run on threads of their own may use it too.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "runtime/ui/scripted_message_boxes.h"

extern char** environ;

namespace zev::testing {

class TableHolder {
public:
    // `mode`: "read", "deny-write" or "deny-all".
    TableHolder(const std::string& mode, const std::filesystem::path& file) {
        int toChild[2] = {-1, -1};
        int fromChild[2] = {-1, -1};
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        std::string program = ZEV_TABLE_HOLDER;
        std::string path = file.string();
        std::string modeArgument = mode;
        char* argv[] = {program.data(), modeArgument.data(), path.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        toChild_ = toChild[1];
        code_ = readCode(fromChild[0]);
        ::close(fromChild[0]);
    }
    ~TableHolder() { letGo(); }
    TableHolder(const TableHolder&) = delete;
    TableHolder& operator=(const TableHolder&) = delete;

    // The runtime code the holder got: 0 when it holds the file, -1 when it did not start.
    int code() const { return code_; }

    // Ends the holder; true when it let go cleanly.
    bool letGo() {
        if (toChild_ >= 0) {
            ::close(std::exchange(toChild_, -1));
        }
        if (pid_ <= 0) {
            return false;
        }
        int status = 0;
        waitpid(std::exchange(pid_, -1), &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    static int readCode(int fd) {
        std::string line;
        char c = 0;
        while (::read(fd, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line.empty() ? -1 : std::stoi(line);
    }

    pid_t pid_ = -1;
    int toChild_ = -1;
    int code_ = -1;
};

// Message boxes that run `meanwhile` (once) when the message titled `title` shows, then answer
// as scripted: a user who waits for the other station to let go before answering.
class BoxesThatWait : public ScriptedMessageBoxes {
public:
    BoxesThatWait(std::string title, std::function<void()> meanwhile)
        : title_(std::move(title)), meanwhile_(std::move(meanwhile)) {}

    unsigned show(const MessageRequest& request) override {
        if (request.title == title_ && meanwhile_) {
            std::exchange(meanwhile_, {})();
        }
        return ScriptedMessageBoxes::show(request);
    }

private:
    std::string title_;
    std::function<void()> meanwhile_;
};

}  // namespace zev::testing
