// Snapshots of the record, saved table states and the key helpers of the file manager.

#include <algorithm>
#include <cstring>

#include "framework/file_manager.h"
#include "runtime/core/runtime_error.h"

namespace zev {
namespace {

// The byte that sorts last among the values a key compares: without case, the fold of every
// letter is at most 0xF7 (the division sign, which has no case).
char highestTextByte(bool noCase) {
    return noCase ? '\xF7' : '\xFF';
}

void setExtreme(const RecordRef& record, std::size_t field, bool highest, bool noCase) {
    const FieldDescriptor& f = record.layout().fields()[field];
    if (f.type == FieldType::Text) {
        std::memset(record.bytes() + f.offset, highest ? highestTextByte(noCase) : ' ', f.width);
        return;
    }
    // The numbers' extremes: every type saturates when written, so the widest values do.
    record.write(field, Value::number(highest ? 1e300 : -1e300));
}

}  // namespace

int FileManager::MakeSnapshot() {
    const int id = nextSnapshotId_;
    buffers_[id] = takeSnapshot(buffer_);
    // The record, each memo and the null flags each take one id, so the next starts past them.
    nextSnapshotId_ = id + static_cast<int>(table_.layout().memos().size()) + 2;
    return id;
}

void FileManager::RestoreSnapshot(int& id, bool restore) {
    const auto found = buffers_.find(id);
    if (found == buffers_.end()) {
        return;
    }
    if (restore) {
        restoreSnapshot(buffer_, found->second);
    }
    buffers_.erase(found);
    if (buffers_.empty()) {
        nextSnapshotId_ = 1;
    }
    id = 0;
}

bool FileManager::MatchesSnapshot(int id) const {
    const auto found = buffers_.find(id);
    return found != buffers_.end() && matchesSnapshot(buffer_, found->second);
}

int FileManager::SaveTableState() {
    const int id = saved_.empty() ? 1 : saved_.back().id + 1;
    saved_.push_back({id, MakeSnapshot(), autoIncDone_, driver_->saveState(),
                      used_ ? Position() : TablePosition{}});
    return id;
}

void FileManager::RestoreTableState(int& id, bool restoreBuffer) {
    auto entry = std::find_if(saved_.begin(), saved_.end(),
                              [id](const SavedState& s) { return s.id == id; });
    if (entry == saved_.end()) {
        return;
    }
    SavedState state = std::move(*entry);
    saved_.erase(entry);
    if (restoreBuffer && used_) {
        if (primaryKey_ != 0 && !state.position.empty()) {
            // Back on the saved record, with the sequence going on from it.
            driver_->setToPosition(driverKeyOfPrimary(), state.position);
            driver_->next();
        } else {
            driver_->restoreState(state.state);
        }
        clearRuntimeError();
    }
    RestoreSnapshot(state.bufferSnapshot, restoreBuffer);
    if (restoreBuffer) {
        autoIncDone_ = state.autoIncDone;
    }
    id = 0;
}

std::size_t FileManager::KeyComponentCount(std::size_t key) const {
    return table_.keys()[static_cast<std::size_t>(keys_.at(key).driverKey)].components.size();
}

std::size_t FileManager::KeyComponentField(std::size_t key, std::size_t n) const {
    return table_.keys()[static_cast<std::size_t>(keys_.at(key).driverKey)]
        .components.at(n - 1)
        .field;
}

std::string FileManager::KeyComponentName(std::size_t key, std::size_t n) const {
    return table_.layout().qualifiedName(KeyComponentField(key, n));
}

bool FileManager::KeyComponentAscending(std::size_t key, std::size_t n) const {
    return table_.keys()[static_cast<std::size_t>(keys_.at(key).driverKey)]
        .components.at(n - 1)
        .ascending;
}

std::string FileManager::KeyOrderText(std::size_t key, std::size_t first) const {
    std::string order;
    for (std::size_t n = first; n <= KeyComponentCount(key); ++n) {
        order += (order.empty() ? "" : ",");
        order += (KeyComponentAscending(key, n) ? "+" : "-") + KeyComponentName(key, n);
    }
    return order;
}

void FileManager::ClearKey(std::size_t key, std::size_t first, std::size_t last, bool high) {
    const bool noCase = keys_.at(key).noCase;
    for (std::size_t n = first; n <= last && n <= KeyComponentCount(key); ++n) {
        // "Low" is the value that comes first in the key's order.
        const bool ascending = KeyComponentAscending(key, n);
        setExtreme(buffer_, KeyComponentField(key, n), high == ascending, noCase);
    }
}

}  // namespace zev
