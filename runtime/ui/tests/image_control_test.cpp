// An image control showing a file by its path, with the file's natural size known to the
// procedure without a display: enough for the company form's logo rule (natural size, shrunk
// into 100 x 100 units keeping its proportions, never enlarged, hidden without a picture).

#include "runtime/core/current_folder.h"
#include "runtime/core/record_layout.h"
#include "runtime/ui/tests/headless_procedure.h"
#include "testsupport/image_files.h"
#include "testsupport/test_folder.h"

#define ZEV_IMAGE_TEST_FIELDS(F) F(LOGO, Text, 200)
ZEV_DECLARE_RECORD(ImageTestRecord, "EMP", ZEV_IMAGE_TEST_FIELDS, ZEV_NO_MEMOS)

namespace zev::testing {
namespace {

constexpr Rect kLogoPlace{200, 10, 0, 0};

WindowDescription logoWindow() {
    WindowDescription window;
    window.title = "Registro de Empresas";
    window.procedure = "FichaEmpresas";
    window.controls = {
        described("?PromptLogo", ControlKind::Prompt, "Logo:"),
        described("?EMP:LOGO", ControlKind::Entry, "", "EMP:LOGO", "@s200"),
        described("?Logo", ControlKind::Image),
    };
    window.controls[2].at = kLogoPlace;
    window.controls[2].hidden = true;
    return window;
}

// The logo as the company form shows it.
void showLogo(Window& window, const std::string& file) {
    const int logo = window.control("?Logo");
    window.setValue(logo, file);
    const auto natural = window.imageSize(logo);
    window.setHidden(logo, !natural);
    if (!natural) {
        return;
    }
    int width = natural->width;
    int height = natural->height;
    if (height > 100) {
        width = width * 100 / height;
        height = 100;
    }
    if (width > 100) {
        height = height * 100 / width;
        width = 100;
    }
    window.setGeometry(logo, {kLogoPlace.x, kLogoPlace.y, width, height});
}

class ImageControlTest : public HeadlessTest {
protected:
    ImageControlTest() {
        folder.write("ancho.png", pngImage(300, 150));
        folder.write("chico.jpg", jpegImage(80, 60));
        folder.write("alto.gif", gifImage(150, 300));
        folder.write("justo.bmp", bmpImage(100, 100));
        folder.write("texto.png", "no es una imagen");
    }
    // The company form, in a thread whose current folder is the test's.
    HeadlessWindow openForm() {
        auto& form = newProcedure();
        form.beforeOpen = [this] {
            setCurrentFolder(folder.path());
            Bindings::ofThisThread().bindRecord(record.ref());
        };
        form.onEvent = [this](Window& window, const Event& e) {
            if (e.code == kEventAccepted && e.control == window.control("?EMP:LOGO")) {
                showLogo(window, record->LOGO.str());
            }
        };
        return open(form, logoWindow());
    }

    TestFolder folder;
    RecordBuffer<ImageTestRecord> record;
};

TEST_F(ImageControlTest, TheLogoIsShrunkIntoItsBoxByTheNaturalSizeInDialogUnits) {
    struct Case {
        FontMeasure font;
        std::string file;
        std::optional<Rect> shown;  // nullopt: hidden
    };
    const FontMeasure pixels;       // one unit to the pixel
    const FontMeasure wide{6, 16};  // 1.5 pixels across and 2 down to the unit
    const std::string ancho = folder.file("ancho.png");
    const std::vector<Case> cases = {
        {pixels, ancho, Rect{200, 10, 100, 50}},
        {pixels, folder.file("chico.jpg"), Rect{200, 10, 80, 60}},  // never enlarged
        {pixels, folder.file("alto.gif"), Rect{200, 10, 50, 100}},
        {pixels, folder.file("justo.bmp"), Rect{200, 10, 100, 100}},
        {pixels, "ancho.png", Rect{200, 10, 100, 50}},  // in the thread's current folder
        {wide, ancho, Rect{200, 10, 100, 37}},          // 200 x 75 units
        {wide, folder.file("chico.jpg"), Rect{200, 10, 53, 30}},
        {pixels, folder.file("texto.png"), std::nullopt},
        {pixels, folder.file("no-existe.png"), std::nullopt},
        {pixels, "", std::nullopt},
        {pixels, "azul-24.ico", std::nullopt},  // the program's own drawing has no natural size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " at " + std::to_string(c.font.averageWidth));
        desktop->setFontMeasure(c.font);
        auto form = openForm();
        form.set("?EMP:LOGO", c.file);
        const ControlState logo = form.state("?Logo");
        EXPECT_EQ(logo.hidden, !c.shown);
        if (c.shown) {
            EXPECT_EQ(logo.at, *c.shown);
        }
        form.close();
    }
}

TEST_F(ImageControlTest, AFileInTheThreadsFolderIsShownByItsAbsolutePathAndANameAsGiven) {
    auto form = openForm();
    form.set("?EMP:LOGO", "ancho.png");
    EXPECT_EQ(form.shown("?Logo"), (folder.path() / "ancho.png").string());
    form.set("?EMP:LOGO", "azul-24.ico");
    EXPECT_EQ(form.shown("?Logo"), "azul-24.ico");
    EXPECT_EQ(record->LOGO.str(), "azul-24.ico");  // the variable keeps what was typed
}

}  // namespace
}  // namespace zev::testing
