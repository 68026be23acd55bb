/*
 * Keeps, for each registered record area, a snapshot taken when the form completes, and maps
 * controls to fields so one control's field can be copied back from that snapshot. AddTable must
 * come before the AddField calls for that area, because each field binds to the newest area.
 * Remember snapshots every area; Recall restores one field from its area's snapshot.
 */
#include "framework/ditto_history.h"

#include <algorithm>
#include <stdexcept>

namespace zev {

void DittoHistory::AddTable(const RecordRef& area) {
    areas_.push_back({area, {}, false});
}

void DittoHistory::AddField(int control, std::size_t field) {
    if (areas_.empty()) {
        throw std::logic_error("a ditto field needs its record area first");
    }
    // The index of the newest area ties this field to the AddTable call just before it.
    fields_.push_back({control, areas_.size() - 1, field});
}

bool DittoHistory::HasControl(int control) const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [control](const Field& f) { return f.control == control; });
}

void DittoHistory::Remember() {
    for (auto& area : areas_) {
        area.remembered = takeSnapshot(area.live);
        area.taken = true;
    }
}

// With duplicate controls, find_if searches from the front, so the first registration wins. Before
// any Remember call, taken is false and nothing is written.
bool DittoHistory::Recall(int control) const {
    const auto found = std::find_if(fields_.begin(), fields_.end(),
                                    [control](const Field& f) { return f.control == control; });
    if (found == fields_.end() || !areas_[found->area].taken) {
        return false;
    }
    const Area& area = areas_[found->area];
    // The snapshot is restored into scratch storage with the live layout, so only the one field is
    // copied into the live record and the others keep their current values.
    RecordStorage previous(area.live.layout());
    restoreSnapshot(previous.ref(), area.remembered);
    area.live.write(found->field, previous.ref().read(found->field));
    return true;
}

}  // namespace zev
