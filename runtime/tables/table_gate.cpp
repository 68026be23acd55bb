#include "runtime/tables/table_gate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "runtime/core/runtime_error.h"
#include "runtime/tables/sqlite_codes.h"

#if !defined(F_OFD_SETLK)
#error "table gates need locks owned by open file descriptions (F_OFD_SETLK)"
#endif

namespace zev::sqlite {
namespace {

constexpr off_t kOpenByte = 0;
constexpr off_t kWriteByte = 1;

// Pauses between attempts while waiting for another connection's lock, as SQLite's own busy
// handler spaces them; the last one repeats.
constexpr std::array<std::chrono::milliseconds, 8> kRetryPauses{
    std::chrono::milliseconds(1),  std::chrono::milliseconds(2),  std::chrono::milliseconds(5),
    std::chrono::milliseconds(10), std::chrono::milliseconds(15), std::chrono::milliseconds(20),
    std::chrono::milliseconds(25), std::chrono::milliseconds(50)};

bool refused(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

int systemFailure(int error) {
    return refused(error) || error == EBADF ? fail(kErrorAccessDenied)
                                            : failDriver(std::strerror(error));
}

// Sets (or, with F_UNLCK, clears) the lock of `type` on `byte`; false with errno on failure.
bool setLock(int fd, short type, off_t byte) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    int result = 0;
    do {
        result = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Takes the lock, trying again until `wait` has passed while another description holds one
// that conflicts. Returns a runtime code.
int takeLock(int fd, short type, off_t byte, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (std::size_t attempt = 0;; ++attempt) {
        if (setLock(fd, type, byte)) {
            return kErrorNone;
        }
        if (errno != EAGAIN && errno != EACCES) {
            return systemFailure(errno);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return fail(kErrorLocked);
        }
        const auto pause = kRetryPauses[std::min(attempt, kRetryPauses.size() - 1)];
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    }
}

// Opens the side file, creating it when missing with the table's owner and permissions (read
// and write for whoever may read the table). Read-only when writing it is refused; -1 with
// errno when it cannot be had at all.
int openSideFile(const std::filesystem::path& side, const std::filesystem::path& table) {
    struct stat tableStatus {};
    const bool tableExists = ::stat(table.c_str(), &tableStatus) == 0;
    const mode_t readable = tableExists ? (tableStatus.st_mode & 0444) : 0444;
    const mode_t mode = readable | readable >> 1;
    int fd = ::open(side.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
        // The umask would narrow it; as root, the file goes to the table's owner (as SQLite
        // does with its journals), so users who share the table share the side file.
        [[maybe_unused]] const int changed = ::fchmod(fd, mode);
        if (tableExists && ::geteuid() == 0) {
            [[maybe_unused]] const int owned = ::fchown(fd, tableStatus.st_uid, tableStatus.st_gid);
        }
        return fd;
    }
    const int createError = errno;
    if (createError != EEXIST && !refused(createError)) {
        return -1;
    }
    fd = ::open(side.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && refused(errno)) {
        fd = ::open(side.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0 && errno == ENOENT) {
        errno = createError;  // missing because the folder refused to make it
    }
    return fd;
}

}  // namespace

TableGate::TableGate(TableGate&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      sharing_(other.sharing_),
      writes_(std::exchange(other.writes_, 0)) {}

TableGate& TableGate::operator=(TableGate&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        sharing_ = other.sharing_;
        writes_ = std::exchange(other.writes_, 0);
    }
    return *this;
}

int TableGate::open(const std::filesystem::path& table, Sharing sharing, bool write,
                    std::chrono::milliseconds wait) {
    close();
    std::filesystem::path side = table;
    side += kShareFileSuffix;
    const int fd = openSideFile(side, table);
    if (fd < 0) {
        if (!write && sharing == Sharing::DenyNone) {
            return kErrorNone;  // a reader where it may not keep a side file
        }
        return systemFailure(errno);
    }
    const bool denyAll = sharing == Sharing::DenyAll;
    int code = takeLock(fd, denyAll ? F_WRLCK : F_RDLCK, kOpenByte, wait);
    if (code != kErrorNone && code != kErrorLocked && sharing == Sharing::DenyNone) {
        ::close(fd);
        return succeed();  // a file system without these locks: nobody can deny there
    }
    if (code == kErrorNone && sharing != Sharing::DenyNone) {
        code = takeLock(fd, F_WRLCK, kWriteByte, wait);
    }
    if (code != kErrorNone) {
        ::close(fd);  // gives back what was taken
        return code;
    }
    fd_ = fd;
    sharing_ = sharing;
    writes_ = 0;
    return kErrorNone;
}

void TableGate::close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    sharing_ = Sharing::DenyNone;
    writes_ = 0;
}

int TableGate::enterWrite(std::chrono::milliseconds wait) {
    if (fd_ < 0 || deniesWrite()) {
        return kErrorNone;
    }
    if (writes_ == 0) {
        if (const int code = takeLock(fd_, F_RDLCK, kWriteByte, wait); code != kErrorNone) {
            return code;
        }
    }
    ++writes_;
    return kErrorNone;
}

void TableGate::leaveWrite() {
    if (fd_ < 0 || deniesWrite() || writes_ == 0) {
        return;
    }
    if (--writes_ == 0) {
        setLock(fd_, F_UNLCK, kWriteByte);
    }
}

}  // namespace zev::sqlite
