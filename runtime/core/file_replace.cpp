#include "runtime/core/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>

namespace zev {
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closes now, reporting the error a late write-back may give.
    std::error_code close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code{} : lastError();
    }

private:
    int fd_;
};

std::error_code writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return lastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Hands everything `fd` holds to `take`, a chunk at a time, until the end or an error (the
// read's, or the first one `take` returns).
template <class Take>
std::error_code readChunks(int fd, const Take& take) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return lastError();
        }
        if (got == 0) {
            return {};
        }
        if (auto error = take(std::string_view(buffer, static_cast<std::size_t>(got)))) {
            return error;
        }
    }
}

std::error_code readAll(int fd, std::string& bytes) {
    return readChunks(fd, [&](std::string_view chunk) {
        bytes.append(chunk);
        return std::error_code{};
    });
}

// Replacing a symbolic link by rename would cut it; the file it points at is replaced instead.
std::filesystem::path fileBehindLinks(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) {
        return path;
    }
    const auto target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target;
}

// A name of its own for each temporary file, so concurrent writers never share one.
std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    return temporary;
}

// Makes the rename itself durable; a file system that cannot sync a folder still renamed.
void syncFolderOf(const std::filesystem::path& path) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

// Streams everything `from` holds into `to`.
std::error_code copyAll(int from, int to) {
    return readChunks(from, [to](std::string_view chunk) { return writeAll(to, chunk); });
}

// Gives the new file the permissions of the one it replaces, fills it through `write` (which
// writes into the descriptor it is given) and waits for the disk.
template <class Write>
std::error_code fill(Descriptor& fd, const std::filesystem::path& target, const Write& write) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 &&
        ::fchmod(fd.get(), existing.st_mode & 07777) != 0) {
        return lastError();
    }
    if (auto error = write(fd.get())) {
        return error;
    }
    if (::fsync(fd.get()) != 0) {
        return lastError();
    }
    return fd.close();
}

// The new contents go to a temporary file beside the target, which then takes its place.
template <class Write>
std::error_code replaceWith(const std::filesystem::path& path, const Write& write) {
    if (!path.has_filename()) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    const auto target = fileBehindLinks(path);
    const auto temporary = temporaryBeside(target);
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        return lastError();
    }
    auto error = fill(fd, target, write);
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = lastError();
    }
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolderOf(target);
    return {};
}

}  // namespace

std::error_code readWholeFile(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return errno == ENOENT ? std::error_code{} : lastError();
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) == 0 && status.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    return readAll(fd.get(), bytes);
}

std::error_code replaceWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    return replaceWith(path, [bytes](int fd) { return writeAll(fd, bytes); });
}

std::error_code replaceFileWithCopy(const std::filesystem::path& source,
                                    const std::filesystem::path& target) {
    Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0) {
        return lastError();
    }
    struct stat status {};
    if (::fstat(from.get(), &status) != 0) {
        return lastError();
    }
    if (S_ISDIR(status.st_mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if (!S_ISREG(status.st_mode)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return replaceWith(target, [&from](int fd) { return copyAll(from.get(), fd); });
}

std::mutex& fileMutex(const std::filesystem::path& path) {
    static std::mutex guard;
    // One entry per file ever written; a program writes a handful of files.
    static std::map<std::string, std::unique_ptr<std::mutex>> mutexes;
    std::error_code ignored;
    const auto key = std::filesystem::absolute(path, ignored).lexically_normal().string();
    std::lock_guard lock(guard);
    auto& slot = mutexes[key];
    if (!slot) {
        slot = std::make_unique<std::mutex>();
    }
    return *slot;
}

}  // namespace zev
