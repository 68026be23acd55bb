#pragma once
// Dialog units (see runtime/ui/font_measure.h) measured in a Qt font.

#include <QFont>
#include <QRect>

#include "runtime/ui/control_description.h"
#include "runtime/ui/font_measure.h"

namespace zev {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const { return measure_.xPixels(units); }
    int y(int units) const { return measure_.yPixels(units); }
    QRect pixels(const Rect& at) const;
    // Back from pixels to the nearest whole unit.
    int xUnits(int pixels) const { return measure_.xUnits(pixels); }
    int yUnits(int pixels) const { return measure_.yUnits(pixels); }
    const FontMeasure& measure() const { return measure_; }

private:
    FontMeasure measure_;
};

}  // namespace zev
