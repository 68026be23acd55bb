#include "runtime/ui/font_measure.h"

namespace zev {
namespace {

// Rounds value * base / divisor to the nearest whole number, halves away from zero; 0 for a
// font without size.
int scaled(int value, int base, int divisor) {
    if (divisor <= 0) {
        return 0;
    }
    const long product = static_cast<long>(value) * base;
    const long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

}  // namespace

int FontMeasure::xPixels(int units) const {
    return scaled(units, averageWidth, 4);
}

int FontMeasure::yPixels(int units) const {
    return scaled(units, height, 8);
}

int FontMeasure::xUnits(int pixels) const {
    return scaled(pixels, 4, averageWidth);
}

int FontMeasure::yUnits(int pixels) const {
    return scaled(pixels, 8, height);
}

}  // namespace zev
