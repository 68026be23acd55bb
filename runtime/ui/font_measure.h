#pragma once
// Dialog units: windows place and size their controls in units of their font, so a window keeps
// its proportions in any font. One x unit is a quarter of the font's average character width,
// one y unit an eighth of its character height. The screen measures the font; the arithmetic is
// the same everywhere.

namespace zev {

struct FontMeasure {
    int averageWidth = 4;  // pixels; the default makes one unit one pixel each way
    int height = 8;

    int xPixels(int units) const;
    int yPixels(int units) const;
    // Back from pixels to the nearest whole unit.
    int xUnits(int pixels) const;
    int yUnits(int pixels) const;

    bool operator==(const FontMeasure&) const = default;
};

}  // namespace zev
