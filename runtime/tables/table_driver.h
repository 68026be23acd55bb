#pragma once
// The operations every table driver offers on one declared table of one thread.
//
// A driver instance belongs to one thread and reads and writes one record buffer (the fixed
// record, its memos and null flags) that its owner keeps. Every operation returns the runtime
// error code (0 done; the codes of runtime_error.h) and leaves it as the calling thread's last
// runtime error, with the driver's own code and text for code 90.
//
// Sequences follow the keys: setToStart then next reads the first record in key order and
// previous the last; setToKeyValue positions at the buffer's values of the key's components,
// so next reads the first record at or after them and previous the last one at or before them.
// Text components compare as the key says (ignoring case, trailing blanks never count).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "runtime/tables/table_definition.h"

namespace zev {

// Open modes: the low two bits are the access, the high bits the sharing.
inline constexpr std::uint8_t kOpenRead = 0x00;
inline constexpr std::uint8_t kOpenReadWrite = 0x02;
inline constexpr std::uint8_t kOpenAccessBits = 0x03;
inline constexpr std::uint8_t kOpenDenyWrite = 0x20;
inline constexpr std::uint8_t kOpenDenyNone = 0x40;
inline constexpr std::uint8_t kOpenShared = kOpenReadWrite | kOpenDenyNone;  // 42h

// Sequences and positions in the order of the table's records rather than a key.
inline constexpr int kRecordOrder = -1;

// A record's place, to come back to it: opaque, comparable only by the driver that made it.
using TablePosition = std::string;
// Everything a driver needs to resume a sequence (order, position, watch).
using TableState = std::string;

class TableDriver {
public:
    virtual ~TableDriver() = default;

    virtual const TableDefinition& definition() const = 0;

    virtual int create() = 0;
    virtual int open(std::uint8_t mode) = 0;
    virtual int close() = 0;
    virtual int rebuildKeys() = 0;
    virtual bool isOpen() const = 0;

    virtual int setToStart(int key) = 0;
    virtual int setToKeyValue(int key) = 0;
    virtual int setToPosition(int key, const TablePosition& position) = 0;
    virtual int next() = 0;
    virtual int previous() = 0;
    // Reads the record whose key components equal the buffer's.
    virtual int fetch(int key) = 0;
    // Reads the record at a saved position again.
    virtual int reget(const TablePosition& position) = 0;
    // The current record's position (in key order for a key, else in record order).
    virtual TablePosition position(int key) const = 0;
    // From now on a put of the current record fails with 89 if another connection changed the
    // record since it was read.
    virtual void watch() = 0;

    virtual int add() = 0;
    virtual int put() = 0;
    virtual int deleteCurrent() = 0;
    virtual int empty() = 0;
    // The number of records, or -1 with the error left as the last runtime error.
    virtual long long records() = 0;
    virtual int lock() = 0;
    virtual int unlock() = 0;

    virtual TableState saveState() const = 0;
    virtual int restoreState(const TableState& state) = 0;

    // "Recover=<seconds>": wait that long for a lock another connection holds.
    // "QUICKSCAN=on" / "QUICKSCAN=off": read ahead for sequential scans.
    virtual int send(std::string_view command) = 0;

    // Transactions over tables of this driver's kind on the calling thread: all of their
    // writes until commit or rollback are kept or undone together, even if the process dies.
    virtual int startTransaction(std::span<TableDriver* const> tables, int timeoutSeconds) = 0;
    virtual int commit() = 0;
    virtual int rollback() = 0;
};

}  // namespace zev
