#pragma once
// Small real image files for tests, written byte by byte: complete files that any reader of the
// format decodes (a flat grey picture of the size asked), not headers alone.

#include <string>

namespace zev::testing {

// A greyscale PNG, its data in stored (uncompressed) deflate blocks.
std::string pngImage(int width, int height);
// A greyscale baseline JPEG whose every block is flat grey: one bit of DC and one of end of block.
std::string jpegImage(int width, int height);
// A GIF whose image data clears the code table before every pixel, so codes stay 3 bits wide.
std::string gifImage(int width, int height);
// A 24-bit BMP with the Windows info header (rows bottom up, or top down with a negative
// height) or, with `coreHeader`, the oldest header and its 16-bit sides.
std::string bmpImage(int width, int height, bool topDown = false, bool coreHeader = false);
// An SVG drawing: `sizeAttributes` is written into the root element as it is ("width=\"300\"
// height=\"150\"", "viewBox=\"0 0 300 150\""), after an XML declaration and a comment.
std::string svgImage(const std::string& sizeAttributes, const std::string& content = {});

}  // namespace zev::testing
