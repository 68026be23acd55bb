#pragma once
// The ditto facility of a form: each completed record is remembered, and a key (or the
// toolbar's ditto button) puts the previous record's value back into the focused control.

#include <cstddef>
#include <vector>

#include "runtime/core/record.h"

namespace zev {

class DittoHistory {
public:
    // A record area whose fields the controls show; its copy is taken on every completion.
    void AddTable(const RecordRef& area);
    // The field of the last added area that carries the control's value.
    void AddField(int control, std::size_t field);

    bool empty() const { return fields_.empty(); }
    bool HasControl(int control) const;
    // Remembers every area as it is now (the form was completed).
    void Remember();
    // Puts the remembered value of the control's field back; false when there is none.
    bool Recall(int control) const;

private:
    struct Area {
        RecordRef live;
        RecordSnapshot remembered;
        bool taken = false;
    };
    struct Field {
        int control;
        std::size_t area;
        std::size_t field;
    };

    std::vector<Area> areas_;
    std::vector<Field> fields_;
};

}  // namespace zev
