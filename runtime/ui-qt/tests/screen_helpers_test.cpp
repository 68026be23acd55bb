// The small rules of the Qt screen that need no window: the spin's arrows, the documents opened,
// the file dialog's filters and where images are found.

#include <gtest/gtest.h>

#include <QDir>

#include "runtime/ui-qt/document_url.h"
#include "runtime/ui-qt/image_files.h"
#include "runtime/ui-qt/standard_dialogs.h"
#include "runtime/ui-qt/text_spin_box.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

TEST(ScreenHelpersTest, SpinArrowsMoveTheNumberInThePicturesText) {
    struct Case {
        const char* text;
        int steps;
        const char* stepped;
    };
    // Spaces and the grouping comma are dropped and the decimals kept ("  1,234.50" plus 1 gives
    // "1235.50"); empty text counts as 0, and text with no number stays as it is.
    const std::vector<Case> cases = {
        {"  1,234.50", 1, "1235.50"}, {"7", -1, "6"},    {"", 1, "1"}, {"0", -3, "-3"},
        {"12.5", 2, "14.5"},          {"abc", 1, "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(steppedNumber(c.text, c.steps), c.stepped) << c.text;
    }
}

TEST(ScreenHelpersTest, DocumentsAreAddressesOrFilesFromTheThreadsFolder) {
    const std::filesystem::path folder = "/srv/zev/trabajo";
    struct Case {
        const char* given;
        const char* opened;
    };
    // Texts that already carry a scheme are kept; an absolute path becomes a file URL; a relative
    // one is resolved against the thread's folder, so "../otro.txt" climbs out of "trabajo", and
    // spaces and "ñ" stay unescaped in toString().
    const std::vector<Case> cases = {
        {"https://www.example.org/ayuda", "https://www.example.org/ayuda"},
        {"mailto:soporte@example.org", "mailto:soporte@example.org"},
        {"/usr/share/doc/manual.pdf", "file:///usr/share/doc/manual.pdf"},
        {"informes/resumen de año.pdf", "file:///srv/zev/trabajo/informes/resumen de año.pdf"},
        {"../otro.txt", "file:///srv/zev/otro.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(documentUrl(c.given, folder).toString(), QString::fromUtf8(c.opened)) << c.given;
    }
}

TEST(ScreenHelpersTest, FileFiltersReadAsDescriptionAndPattern) {
    // No filters gives an empty string; each filter reads "description (pattern)", joined by ";;".
    EXPECT_EQ(fileDialogFilters({}), "");
    EXPECT_EQ(fileDialogFilters({{"Planillas", "*.xlsx"}, {"Todos los archivos", "*.*"}}),
              "Planillas (*.xlsx);;Todos los archivos (*.*)");
}

TEST(ScreenHelpersTest, ImagesAreFoundByStemInTheProgramThenInTheImagesFolder) {
    const TestFolder folder;
    folder.write("sello.png", "png");
    folder.write("logo.bmp", "bmp");
    // Points the image search at the test folder; it is unset again before the last checks.
    setenv("ZEV_IMAGES_DIR", folder.path().c_str(), 1);
    const QDir images(QString::fromStdString(folder.path().string()));
    struct Case {
        const char* name;
        QString found;
    };
    // Images in the program are found by lower-cased stem as SVG resources; files in the images
    // folder are found by stem even when the extension differs; a missing or empty name gives a
    // null string.
    const std::vector<Case> cases = {
        {"azul-24.ico", ":/images/azul-24.svg"},
        {"fondo-sw-1.0.jpg", ":/images/fondo-sw-1.0.svg"},
        {"INSERTAR.ICO", ":/images/insertar.svg"},
        {"sello.jpg", images.filePath("sello.png")},
        {"logo.bmp", images.filePath("logo.bmp")},
        {"nada.png", QString()},
        {"", QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findImage(c.name), c.found) << c.name;
    }
    unsetenv("ZEV_IMAGES_DIR");
    // With the variable gone, the folder is not searched, so the same name finds nothing.
    EXPECT_EQ(findImage("sello.jpg"), QString());
    EXPECT_FALSE(imagePixmap("azul-24.ico", QSize(48, 48), Qt::KeepAspectRatio).isNull());
    // IgnoreAspectRatio fills the exact size asked for, even though a background image is not 3:1.
    EXPECT_EQ(imagePixmap("fondo-sw-1.0.jpg", QSize(300, 100), Qt::IgnoreAspectRatio).size(),
              QSize(300, 100));
}

}  // namespace
}  // namespace zev::testing
