#pragma once
// Where a local table's sequence stands, and the opaque blobs that carry it to the caller and
// back: positions (key number, component values, rowid) and whole driver states.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tables/keyset_query.h"
#include "runtime/tables/sql_value.h"
#include "runtime/tables/table_driver.h"

namespace zev::sqlite {

struct SequencePlace {
    int key = kRecordOrder;
    Anchor anchor = Anchor::Start;
    std::vector<SqlValue> values;  // the key's component values, in key order
    std::int64_t rowid = 0;
};

// The record that put and deleteCurrent act on, as it was read.
struct CurrentRecord {
    bool present = false;
    std::int64_t rowid = 0;
    std::int64_t changes = 0;      // its change counter when read
    std::vector<SqlValue> values;  // its fields then memos, as stored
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

}  // namespace zev::sqlite
