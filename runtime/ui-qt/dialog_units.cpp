#include "runtime/ui-qt/dialog_units.h"

#include <QFontMetrics>

namespace zev {
namespace {

// Rounds units * base / divisor to the nearest pixel, halves away from zero.
int scaled(int units, int base, int divisor) {
    const long product = static_cast<long>(units) * base;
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

}  // namespace zev
