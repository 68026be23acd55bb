#include "runtime/ui-qt/dialog_units.h"

#include <QFontMetrics>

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

// The width of the alphabet in both cases over its 52 letters, rounded.
int averageCharWidth(const QFontMetrics& metrics) {
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (alphabet / 26 + 1) / 2;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font)
    : averageWidth_(averageCharWidth(QFontMetrics(font))), height_(QFontMetrics(font).height()) {}

int DialogUnits::x(int units) const {
    return scaled(units, averageWidth_, 4);
}

int DialogUnits::y(int units) const {
    return scaled(units, height_, 8);
}

QRect DialogUnits::pixels(const Rect& at) const {
    return {x(at.x), y(at.y), x(at.width), y(at.height)};
}

int DialogUnits::xUnits(int pixels) const {
    return scaled(pixels, 4, averageWidth_);
}

int DialogUnits::yUnits(int pixels) const {
    return scaled(pixels, 8, height_);
}

}  // namespace zev
