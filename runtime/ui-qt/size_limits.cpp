#include "runtime/ui-qt/size_limits.h"

#include <QWidget>

namespace zev {

void limitSize(QWidget& top, const QWidget& inside, const DialogUnits& units,
               const SizeLimits& limits) {
    const QSize around = top.size() - inside.size();
    // A side of the holding widget in pixels, or `free` when its limit is 0.
    const auto width = [&](int limit, int free) {
        return limit > 0 ? units.x(limit) + around.width() : free;
    };
    const auto height = [&](int limit, int free) {
        return limit > 0 ? units.y(limit) + around.height() : free;
    };
    top.setMinimumSize(width(limits.minWidth, 0), height(limits.minHeight, 0));
    top.setMaximumSize(width(limits.maxWidth, QWIDGETSIZE_MAX),
                       height(limits.maxHeight, QWIDGETSIZE_MAX));
}

}  // namespace zev
