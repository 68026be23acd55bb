// Image files through the real Qt widgets: the natural size the runtime reads from a file's
// header is the size Qt's own readers find, and an image control shows a file by its path at the
// size its procedure gives it from that natural size, or nothing for a file that is no image.

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSvgRenderer>

#include "runtime/core/image_file_size.h"
#include "runtime/ui-qt/dialog_units.h"
#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/event.h"
#include "testsupport/image_files.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

using ImageControlTest = QtScreenTest;

// Decodes the whole file with Qt's own reader and returns its width and height, or nothing when Qt
// cannot decode it; the tests use this as the size the runtime's reading must match.
std::optional<PixelSize> qtSize(const std::string& file) {
    QImageReader reader(QString::fromStdString(file));
    const QImage image = reader.read();  // decoded in full, not only its header
    if (image.isNull()) {
        return std::nullopt;
    }
    return PixelSize{image.width(), image.height()};
}

// Each raster file's size from imageFileSize must equal what Qt decodes from the same file; for
// the two SVG files the reference is instead the default size that QSvgRenderer gives, once with
// sizes in millimetres and once with only a viewBox.
TEST_F(ImageControlTest, TheRuntimeReadsTheSizeQtDecodesFromEveryKindOfFile) {
    const TestFolder folder;
    folder.write("a.png", pngImage(300, 150));
    folder.write("b.jpg", jpegImage(123, 45));
    folder.write("c.gif", gifImage(17, 9));
    folder.write("d.bmp", bmpImage(33, 20));
    folder.write("e.bmp", bmpImage(33, 20, true));
    folder.write("f.bmp", bmpImage(12, 7, false, true));
    folder.write("g.svg", svgImage(R"(width="210mm" height="297mm")"));
    folder.write("h.svg", svgImage(R"(viewBox="0 0 120 80")"));
    // Files Qt writes itself, as another program would.
    QImage drawn(211, 97, QImage::Format_RGB32);
    drawn.fill(Qt::darkBlue);
    // The same drawn image is saved in three formats by Qt's writers; ASSERT stops the test if Qt
    // cannot write one, since a missing file would fail later for the wrong reason.
    for (const char* format : {"png", "jpg", "bmp"}) {
        ASSERT_TRUE(drawn.save(QString::fromStdString(folder.file(std::string("qt.") + format))));
    }
    for (const char* file :
         {"a.png", "b.jpg", "c.gif", "d.bmp", "e.bmp", "f.bmp", "qt.png", "qt.jpg", "qt.bmp"}) {
        SCOPED_TRACE(file);
        const auto decoded = qtSize(folder.file(file));
        // ASSERT rather than EXPECT: a file Qt cannot decode leaves no reference size, so the
        // comparison after it would mean nothing.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(imageFileSize(folder.file(file)), decoded);
    }
    for (const char* drawing : {"g.svg", "h.svg"}) {
        SCOPED_TRACE(drawing);
        const QSvgRenderer renderer(QString::fromStdString(folder.file(drawing)));
        ASSERT_TRUE(renderer.isValid());
        const QSize size = renderer.defaultSize();
        EXPECT_EQ(imageFileSize(folder.file(drawing)), (PixelSize{size.width(), size.height()}));
    }
}

// Looks for the label by object name inside the top-level window titled "Logo" and returns it from
// the first such window; nullptr until that window is shown or when it has no such label.
QLabel* shownImage(const char* name) {
    for (QWidget* top : shownTopLevels<QWidget>()) {
        if (top->windowTitle() == "Logo") {
            return top->findChild<QLabel*>(name);
        }
    }
    return nullptr;
}

TEST_F(ImageControlTest, AFileIsShownByItsPathAtTheNaturalSizeItsProcedureGivesIt) {
    const TestFolder folder;
    folder.write("logo.png", pngImage(120, 60));
    folder.write("roto.png", "no es una imagen");
    WindowDescription window;
    window.title = "Logo";
    window.procedure = "Logo";
    window.at = {0, 0, 200, 150};
    // The "?Logo" control starts without a file and gets its path only when the window opens;
    // "?Roto" names a file holding plain text and "?Falta" names a file that is never written.
    window.controls = {control("?Logo", ControlKind::Image),
                       control("?Roto", ControlKind::Image, folder.file("roto.png")),
                       control("?Falta", ControlKind::Image, folder.file("falta.png"))};
    window.controls[0].at = {4, 4, 10, 10};
    window.controls[1].at = {4, 100, 20, 20};
    window.controls[2].at = {40, 100, 20, 20};
    auto& procedure = newProcedure();
    // The procedure acts only on the open-window event: it gives "?Logo" its path, notes the
    // natural size it reads back (or "none"), notes whether "?Roto" has any size, and only when a
    // size was found resizes "?Logo" to it.
    procedure.onEvent = [&procedure, &folder](Window& shown, const Event& e) {
        if (e.code != kEventOpenWindow) {
            return;
        }
        const int logo = shown.control("?Logo");
        shown.setValue(logo, folder.file("logo.png"));
        const auto natural = shown.imageSize(logo);
        procedure.note(natural
                           ? std::to_string(natural->width) + "x" + std::to_string(natural->height)
                           : "none");
        procedure.note(shown.imageSize(shown.control("?Roto")) ? "roto" : "none");
        if (natural) {
            shown.setGeometry(logo, {4, 4, natural->width, natural->height});
        }
    };
    procedure.start(window);
    ASSERT_TRUE(eventually([] { return shownImage("?Logo") != nullptr; }));
    QLabel& logo = *shownImage("?Logo");
    // The expected note is in dialog units of the window's font: the 120x60 pixel file comes back
    // as xUnits(120) by yUnits(60).
    const DialogUnits units(logo.parentWidget()->font());
    const std::string expected =
        std::to_string(units.xUnits(120)) + "x" + std::to_string(units.yUnits(60));
    // The procedure runs apart from this thread, so the test polls until both notes have arrived
    // before comparing them.
    ASSERT_TRUE(eventually([&] { return procedure.notes().size() == 2; }));
    EXPECT_EQ(procedure.notes(), (std::vector<std::string>{expected, "none"}));
    // Drawn at its own size, give or take the rounding to whole units.
    ASSERT_TRUE(eventually([&] { return !logo.pixmap().isNull() && logo.pixmap().width() > 60; }));
    EXPECT_NEAR(logo.pixmap().width(), 120, 3);
    EXPECT_NEAR(logo.pixmap().height(), 60, 3);
    // Neither a file that is no image nor a file that does not exist leaves a pixmap on its label.
    EXPECT_TRUE(shownImage("?Roto")->pixmap().isNull());
    EXPECT_TRUE(shownImage("?Falta")->pixmap().isNull());
}

}  // namespace
}  // namespace zev::testing
