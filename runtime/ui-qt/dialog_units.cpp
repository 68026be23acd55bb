#include "runtime/ui-qt/dialog_units.h"

#include <QFontMetrics>

namespace zev {
namespace {

// The width of the alphabet in both cases over its 52 letters, rounded.
int averageCharWidth(const QFontMetrics& metrics) {
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (alphabet / 26 + 1) / 2;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font)
    : measure_{averageCharWidth(QFontMetrics(font)), QFontMetrics(font).height()} {}

QRect DialogUnits::pixels(const Rect& at) const {
    return {x(at.x), y(at.y), x(at.width), y(at.height)};
}

}  // namespace zev
