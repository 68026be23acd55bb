#pragma once
// Who else may open and write a local table while a connection has it open: the sharing bits of
// the open modes (see table_driver.h), kept in a side file beside the table.
//
// The side file "<table file>-share" is empty; two of its bytes carry record locks owned by an
// open file description (Linux "OFD" locks), never by the process:
//
// - the open byte: every open of the table holds it shared for as long as it stays open; an open
//   that denies all holds it exclusively, so that open is had only while no other connection has
//   the table open, and no other open is had meanwhile;
// - the write byte: every write of a connection that denies nothing holds it shared while it
//   runs (one statement; lock() to unlock(); a transaction from its start to its end); an open
//   that denies writing (or all) holds it exclusively for as long as it stays open, so it waits
//   for the writes running when it opens and every other write waits for it.
//
// Two connections of one process (other threads, other drivers) exclude each other exactly as
// two processes do, since each open has its own description; the holder itself never waits for
// its own lock. The system drops the locks when the description closes, and so when the process
// dies: a killed holder never leaves a table denied. The file is opened close-on-exec, so a
// program started meanwhile does not inherit the locks. Waits poll for up to the caller's busy
// wait ("Recover=") and then give 32.
//
// A new side file takes the table file's owner and its read permissions, each with write added,
// so whoever may read the table may take its locks. A reader that may not create or open the side
// file (a read-only folder) reads without it; a writer then gets 5. On a file system that refuses
// these locks altogether, opens that deny nothing go on without them (nobody can deny there) and
// opens that deny get the error.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace zev::sqlite {

inline constexpr std::string_view kShareFileSuffix = "-share";

enum class Sharing : std::uint8_t { DenyNone, DenyWrite, DenyAll };

class TableGate {
public:
    TableGate() = default;
    ~TableGate() { close(); }
    TableGate(TableGate&& other) noexcept;
    TableGate& operator=(TableGate&& other) noexcept;
    TableGate(const TableGate&) = delete;
    TableGate& operator=(const TableGate&) = delete;

    // Opens the side file of `table` and takes an open's locks for `sharing`, waiting up to
    // `wait` for other connections' locks to go. Returns a runtime code (left as the thread's):
    // 32 when they stay, 5 when a writer or a denying open may not use the side file.
    int open(const std::filesystem::path& table, Sharing sharing, bool write,
             std::chrono::milliseconds wait);
    // Gives every lock back.
    void close();

    // The open denies others' writes (deny write or deny all); its own need no entry.
    bool deniesWrite() const { return fd_ >= 0 && sharing_ != Sharing::DenyNone; }

    // A write begins: the write byte shared, waited for up to `wait` (32 when denied). Entries
    // nest; only the outermost takes and gives back the lock.
    int enterWrite(std::chrono::milliseconds wait);
    void leaveWrite();

private:
    int fd_ = -1;
    Sharing sharing_ = Sharing::DenyNone;
    int writes_ = 0;
};

}  // namespace zev::sqlite
