#pragma once
// Where a remote table's sequence stands, and the opaque blobs that carry it to the caller and
// back: positions (key number, component values, identity) and whole driver states.

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/remote/pg_connection.h"
#include "runtime/remote/remote_keyset.h"
#include "runtime/tables/table_driver.h"

namespace zev::remote {

struct SequencePlace {
    int key = kRecordOrder;
    Anchor anchor = Anchor::Start;
    Params values;  // the key's component values, in key order, as stored
    std::int64_t identity = 0;
};

// The record that put and deleteCurrent act on, as it was read.
struct CurrentRecord {
    bool present = false;
    std::int64_t identity = 0;
    std::int64_t changes = 0;  // its change counter when read
    Params values;             // its fields then memos, as stored
};

struct DriverState {
    SequencePlace place;
    CurrentRecord current;
    bool watching = false;
};

// A record's position: its key and place (the anchor is not kept).
TablePosition encodePosition(const SequencePlace& place);
std::optional<SequencePlace> decodePosition(std::string_view blob);

TableState encodeState(const DriverState& state);
std::optional<DriverState> decodeState(std::string_view blob);

}  // namespace zev::remote
