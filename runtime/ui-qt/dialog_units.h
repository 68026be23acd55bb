#pragma once
// Dialog units: positions and sizes measured in the window's font, so a window keeps its
// proportions in any font. One x unit is a quarter of the font's average character width, one
// y unit an eighth of its character height.

#include <QFont>
#include <QRect>

#include "runtime/ui/control_description.h"

namespace zev {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const;
    int y(int units) const;
    QRect pixels(const Rect& at) const;
    // Back from pixels to the nearest whole unit.
    int xUnits(int pixels) const;
    int yUnits(int pixels) const;

private:
    int averageWidth_;
    int height_;
};

}  // namespace zev
