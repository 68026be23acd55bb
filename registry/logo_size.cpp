#include "registry/logo_size.h"

#include <algorithm>
#include <cmath>

namespace zev {
namespace {

// `side` scaled by `to` / `from`, to the nearest unit and at least one.
int scaled(int side, int to, int from) {
    const double exact = static_cast<double>(side) * to / from;
    return std::max(1, static_cast<int>(std::lround(exact)));
}

}  // namespace

Size logoSize(Size natural) {
    Size shown = natural;
    if (shown.height > kLogoBox) {
        shown.width = scaled(shown.width, kLogoBox, shown.height);
        shown.height = kLogoBox;
    }
    if (shown.width > kLogoBox) {
        shown.height = scaled(shown.height, kLogoBox, shown.width);
        shown.width = kLogoBox;
    }
    return shown;
}

}  // namespace zev
