#pragma once
// The natural size of an image file, read from its header alone: what a window needs to size an
// image control without drawing the image, and so without a display.
//
// PNG, JPEG, GIF, BMP and SVG files are told apart by their content, never by their names (an
// attachment keeps whatever extension the user's file had). An SVG drawing's size is its root
// element's width and height, or its viewBox when those are missing or relative; lengths in
// physical units count 90 pixels to the inch, as the toolkit that draws them counts.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zev {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

// nullopt when the file is missing or unreadable, is none of the kinds above, or its header
// gives no positive width and height.
std::optional<PixelSize> imageFileSize(const std::filesystem::path& file);

// The size an SVG document's root element gives; nullopt when there is no root element or it
// gives no positive size.
std::optional<PixelSize> svgDocumentSize(std::string_view document);
// The same for a file: nullopt also when it is missing, unreadable or another kind of image.
std::optional<PixelSize> svgFileSize(const std::filesystem::path& file);

}  // namespace zev
