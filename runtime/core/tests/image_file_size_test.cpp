/*
 * Tests that imageFileSize reads the natural pixel size from the bytes of PNG, JPEG, GIF, BMP and
 * SVG files, whatever their extension. It must give nullopt for plain text, cut-off files, SVG
 * without usable dimensions, a zero-sized GIF, a missing file and a folder. svgFileSize is checked
 * to answer only for SVG drawings.
 */
#include "runtime/core/image_file_size.h"

#include <gtest/gtest.h>

#include "testsupport/image_files.h"
#include "testsupport/test_folder.h"

namespace zev {

// gtest prints a PixelSize through this when an expectation fails. It sits in namespace zev so
// that lookup finds it beside the type.
void PrintTo(const PixelSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

namespace {

// A JPEG whose frame header stands behind a large metadata segment, as cameras write them.
std::string jpegWithLargeMetadata(int width, int height) {
    const std::string plain = testing::jpegImage(width, height);
    // The segment length is written high byte first, so 60000 gives 234 then 96. It counts its own
    // two bytes, hence length - 2 bytes of fill, and the segment goes right after the opening two
    // bytes of the plain JPEG.
    const std::size_t length = 60000;
    std::string metadata = "\xFF\xE1";
    metadata.push_back(static_cast<char>(length >> 8));
    metadata.push_back(static_cast<char>(length & 0xFF));
    metadata.append(length - 2, '\xFF');  // fill that looks like markers must not be read as such
    return plain.substr(0, 2) + metadata + plain.substr(2);
}

TEST(ImageFileSize, TheHeaderOfEachKindGivesTheNaturalSizeWhateverTheFileIsCalled) {
    const testing::TestFolder folder;
    struct Case {
        const char* file;
        std::string bytes;
        std::optional<PixelSize> size;
    };
    // SVG lengths are converted at 90 pixels to the inch. 210 mm is 210 / 25.4 * 90 ≈ 744.1, and
    // 72 pt is one inch, so 90. Percentages give way to the viewBox, whose 120.4 ends up as 120.
    const std::vector<Case> cases = {
        {"logo.png", testing::pngImage(300, 150), PixelSize{300, 150}},
        {"logo-png.jpg", testing::pngImage(80, 60), PixelSize{80, 60}},  // content, not name
        {"foto.jpg", testing::jpegImage(123, 45), PixelSize{123, 45}},
        {"camara.jpg", jpegWithLargeMetadata(640, 480), PixelSize{640, 480}},
        {"sello.gif", testing::gifImage(17, 9), PixelSize{17, 9}},
        {"abajo.bmp", testing::bmpImage(33, 20), PixelSize{33, 20}},
        {"arriba.bmp", testing::bmpImage(33, 20, true), PixelSize{33, 20}},
        {"antiguo.bmp", testing::bmpImage(12, 7, false, true), PixelSize{12, 7}},
        {"pixeles.svg", testing::svgImage(R"(width="300" height="150px")"), PixelSize{300, 150}},
        {"a4.svg", testing::svgImage(R"(width="210mm" height="297mm")"), PixelSize{744, 1052}},
        {"puntos.svg", testing::svgImage(R"(width='72pt' height='1in')"), PixelSize{90, 90}},
        {"caja.svg", testing::svgImage(R"(viewBox="0 0 120.4 80")"), PixelSize{120, 80}},
        {"relativo.svg", testing::svgImage(R"(width="100%" height="50%" viewBox="0,0,64,32")"),
         PixelSize{64, 32}},
        {"sin-medida.svg", testing::svgImage(R"(id="dibujo")"), std::nullopt},
        {"texto.png", "no es una imagen", std::nullopt},
        {"cortado.png", testing::pngImage(300, 150).substr(0, 20), std::nullopt},
        {"cortado.jpg", testing::jpegImage(300, 150).substr(0, 40), std::nullopt},
        {"html.svg", "<html><body><svg width=\"5\" height=\"5\"></svg></body></html>",
         std::nullopt},
        {"vacio.gif", testing::gifImage(0, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        folder.write(c.file, c.bytes);
        EXPECT_EQ(imageFileSize(folder.path() / c.file), c.size) << c.file;
    }
    EXPECT_EQ(svgFileSize(folder.path() / "a4.svg"), (PixelSize{744, 1052}));
    EXPECT_EQ(svgFileSize(folder.path() / "logo.png"), std::nullopt);  // an image, no drawing
    EXPECT_EQ(imageFileSize(folder.path() / "no-existe.png"), std::nullopt);
    EXPECT_EQ(imageFileSize(folder.path()), std::nullopt);  // a folder
}

}  // namespace
}  // namespace zev
