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
// Text components compare as the key says (ignoring case, trailing blanks never count). Records
// equal in a key keep one order among themselves, the same in both directions. Reading past the
// end gives 33 and leaves the sequence where it was.
//
// The current record is the last one read, fetched, re-read or added; put and deleteCurrent act
// on it (33 when there is none or it is gone). Writes do not move the sequence.
//
// No driver holds a record or a lock between calls unless lock() or a transaction asks for it:
// another connection that finds a table locked waits up to the "Recover=" seconds and then gets
// 32; changes by others show as 89 on watched writes, so 43 never comes from these drivers.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/value.h"
#include "runtime/tables/table_definition.h"

namespace zev {

// Open modes: the low two bits are the access, the high bits the sharing. While a table is open
// denying writes, other connections (other drivers, threads, processes) that write it get 32
// after their busy wait; denying all, their opens get 32 too. The open that denies reads and
// writes as usual. No sharing bits is the same as deny none.
inline constexpr std::uint8_t kOpenRead = 0x00;
inline constexpr std::uint8_t kOpenReadWrite = 0x02;
inline constexpr std::uint8_t kOpenAccessBits = 0x03;
inline constexpr std::uint8_t kOpenDenyAll = 0x10;
inline constexpr std::uint8_t kOpenDenyWrite = 0x20;
inline constexpr std::uint8_t kOpenDenyRead = 0x30;
inline constexpr std::uint8_t kOpenDenyNone = 0x40;
inline constexpr std::uint8_t kOpenSharingBits = 0x70;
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

    // Makes the table's file empty with its keys (created when missing); the table stays closed.
    // 32 while another connection denies writing it.
    virtual int create() = 0;
    // 2 missing, 5 refused by the file system (or writing refused for a read/write mode),
    // 32 when the sharing asked for or another connection's cannot be had within the busy wait,
    // 46 keys to rebuild, 47 declared columns missing, 52 already open, 80 sharing bits of no
    // meaning, 90 not a table file.
    virtual int open(std::uint8_t mode) = 0;
    virtual int close() = 0;
    // Builds the declared keys again (the table open or closed); 40 when a unique key finds
    // duplicates.
    virtual int rebuildKeys() = 0;
    virtual bool isOpen() const = 0;

    virtual int setToStart(int key) = 0;
    virtual int setToKeyValue(int key) = 0;
    // Positions at a saved position's record, so next and previous read that record first; a
    // position saved in another order places the sequence at the same record.
    virtual int setToPosition(int key, const TablePosition& position) = 0;
    virtual int next() = 0;
    virtual int previous() = 0;
    // Reads the record whose key components equal the buffer's.
    virtual int fetch(int key) = 0;
    // Reads the record at a saved position again.
    virtual int reget(const TablePosition& position) = 0;
    // The current record's position (in key order for a key, else in record order); empty when
    // there is no current record. A position stays valid after its record is deleted.
    virtual TablePosition position(int key) const = 0;
    // The next put or deleteCurrent of the current record (the one read already or the next one
    // read) fails with 89 if another connection changed or deleted the record since it was read.
    virtual void watch() = 0;

    // 40 when the record would duplicate a unique key, 5 when the table is open for reading.
    virtual int add() = 0;
    virtual int put() = 0;
    virtual int deleteCurrent() = 0;
    virtual int empty() = 0;
    // The number of records, or -1 with the error left as the last runtime error.
    virtual long long records() = 0;
    // Other connections may read a locked table but wait, up to their "Recover=" seconds, to
    // write it; the locker's writes are kept at unlock.
    virtual int lock() = 0;
    virtual int unlock() = 0;

    virtual TableState saveState() const = 0;
    virtual int restoreState(const TableState& state) = 0;

    // "Recover=<seconds>": wait that long for a lock another connection holds.
    // "QUICKSCAN=on" / "QUICKSCAN=off": read ahead for sequential scans.
    virtual int send(std::string_view command) = 0;

    // Sequences (next and previous) read only the records the SQL condition `where` takes, its
    // `?` parameters bound to `parameters` in order; an empty condition reads every record again.
    // Fetches and re-reads of a given record are not filtered. 80 for a driver that cannot filter
    // (its caller then tests each record itself).
    virtual int setFilter(const std::string& where, const std::vector<Value>& parameters) = 0;

    // Transactions over tables of this driver's kind on the calling thread: all of their
    // writes until commit or rollback are kept or undone together, even if the process dies.
    // The tables must be open; their write locks are had within `timeoutSeconds` or the start
    // gives 32. 80 when a table is of another kind (its caller then writes without one).
    // Commit and rollback end the thread's transaction, whichever of its drivers is asked; a
    // commit that fails keeps nothing.
    virtual int startTransaction(std::span<TableDriver* const> tables, int timeoutSeconds) = 0;
    virtual int commit() = 0;
    virtual int rollback() = 0;
};

}  // namespace zev
