// A report's pages through the real Qt screen: the preview shows one page at a time, moves and
// zooms as the person asks and answers whether to print; printing into a PDF file gives the pages
// in order, the copies, the orientation and the sheet asked for, with their text still text
// (read back with pdfinfo and pdftotext).

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTest>
#include <filesystem>
#include <mutex>

#include "runtime/ui-qt/page_drawing.h"
#include "runtime/ui-qt/page_preview.h"
#include "runtime/ui-qt/page_printing.h"
#include "runtime/ui-qt/tests/qt_screen.h"
#include "runtime/ui/procedure_thread.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

// A sheet of A4 with its number written on it and a black square near its top left corner.
std::string page(int number, int count) {
    // The viewBox matches the page's millimetres, so the square covers 10 to 30 mm from the top
    // and left edges; the text "Página n de count" is what the preview speaks and what pdftotext
    // must find on each sheet.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" "
           "viewBox=\"0 0 210 297\">\n"
           "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"black\"/>\n"
           "<text x=\"40\" y=\"25\" font-family=\"DejaVu Sans\" font-size=\"8\">Página " +
           std::to_string(number) + " de " + std::to_string(count) + "</text>\n</svg>\n";
}

// What the procedure thread got back.
class Outcome {
public:
    // The procedure thread writes notes while the test thread reads them, so every access takes
    // the mutex.
    void note(std::string what) {
        std::lock_guard lock(mutex_);
        notes_.push_back(std::move(what));
    }
    // Returns a copy taken under the lock, so callers can look at it after the lock is released
    // while notes keep arriving.
    std::vector<std::string> notes() const {
        std::lock_guard lock(mutex_);
        return notes_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> notes_;
};

// The end of a report run on a procedure thread: the preview, then the job when the person
// chose to print.
std::shared_ptr<Outcome> previewThenPrint(std::vector<std::string> pages, PrintJob job) {
    // Shared so the outcome outlives this call: the procedure thread's lambda keeps its own
    // reference until it ends.
    auto outcome = std::make_shared<Outcome>();
    // Notes come in a fixed order: first whether a default printer exists, then "closed" or
    // "printed"/"not printed"; so two notes mean the procedure has finished.
    EXPECT_TRUE(startProcedure("Reporte", 0, [pages, job, outcome] {
        auto& screen = *currentDesktop();
        outcome->note(screen.hasDefaultPrinter() ? "printer" : "no printer");
        if (!screen.previewPages({"Report Preview", pages, 100})) {
            outcome->note("closed");
            return;
        }
        outcome->note(screen.printPages(job) ? "printed" : "not printed");
    }));
    return outcome;
}

// Returns the first shown top-level dialog that is a PagePreviewDialog, or nullptr when none is
// shown.
PagePreviewDialog* shownPreview() {
    for (QDialog* dialog : shownTopLevels<QDialog>()) {
        if (auto* preview = dynamic_cast<PagePreviewDialog*>(dialog)) {
            return preview;
        }
    }
    return nullptr;
}

// Matches the button's text exactly, including the '&' of its shortcut; when none matches it
// records a failure and returns the dialog's first button so the test can go on.
QPushButton& buttonOf(QWidget& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return *button;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return *dialog.findChild<QPushButton*>();
}

QString spoken(QObject& widget) {
    return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name);
}

// The text of the label a screen reader reads for a control.
QString labelledBy(QObject& widget) {
    // Follows the control's label relation and returns the name of the first label, or an empty
    // string when no label is attached.
    const auto labels =
        QAccessible::queryAccessibleInterface(&widget)->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
}

// The output of a poppler tool, or empty when it failed.
QString run(const QString& program, const QStringList& arguments) {
    // Waits up to 20 seconds; a tool that times out or exits with a non-zero code records a
    // failure together with its error output.
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << tool.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

class PagesTest : public QtScreenTest {
protected:
    // Writes pagina1.svg to pagina3.svg, each saying "n de 3", and keeps their paths in page
    // order.
    PagesTest() {
        for (int number = 1; number <= 3; ++number) {
            const std::string name = "pagina" + std::to_string(number) + ".svg";
            folder.write(name, page(number, 3));
            pages.push_back(folder.file(name));
        }
    }

    TestFolder folder;
    std::vector<std::string> pages;
};

TEST_F(PagesTest, ThePreviewMovesAndZoomsAndPrintingGivesTheCopiesSheetAndTextAsked) {
    // Three pages, two copies, landscape A4, written into a PDF file: the file must hold 3 × 2 = 6
    // sheets.
    PrintJob job;
    job.name = "ImprimirReporteInscripcion";
    job.pages = pages;
    job.copies = 2;
    job.orientation = PageOrientation::Landscape;
    job.paper = Paper::A4;
    job.pdfFile = folder.file("reporte.pdf");
    const auto outcome = previewThenPrint(pages, job);
    ASSERT_TRUE(eventually([] { return shownPreview() != nullptr; }));
    PagePreviewDialog& preview = *shownPreview();
    QWidget& view = *preview.findChild<QWidget*>("pagina");
    auto& number = *preview.findChild<QSpinBox*>("numeroPagina");
    auto& zoom = *preview.findChild<QComboBox*>("zoom");
    EXPECT_EQ(preview.windowTitle(), "Report Preview");
    EXPECT_EQ(preview.page(), 1);
    EXPECT_EQ(spoken(view), "Página 1 de 3");
    EXPECT_EQ(spoken(number), "Página:");
    EXPECT_EQ(labelledBy(zoom), "Zoom:");  // a closed list speaks its choice as its name
    EXPECT_EQ(spoken(buttonOf(preview, "&Imprimir")), "Imprimir");
    EXPECT_FALSE(buttonOf(preview, "&Anterior").isEnabled());
    EXPECT_EQ(view.size(), QSize(744, 1052));  // 100 %: the page's own size
    // Lets pending events run so the grab shows the page as it is currently painted.
    QTest::qWait(0);
    const QImage painted = view.grab().toImage();
    // At 744 px across 210 mm, pixel 70 is about 20 mm in, inside the square's 10–30 mm; pixel
    // (700, 1000) is near the lower right corner, where nothing is drawn.
    EXPECT_EQ(painted.pixelColor(70, 70), QColor(Qt::black));     // the square
    EXPECT_EQ(painted.pixelColor(700, 1000), QColor(Qt::white));  // the paper

    // The next button, Page Down and the page number box each move the preview, and each one is
    // checked.
    QTest::mouseClick(&buttonOf(preview, "&Siguiente"), Qt::LeftButton);
    EXPECT_EQ(preview.page(), 2);
    EXPECT_EQ(number.value(), 2);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(preview.page(), 3);
    EXPECT_EQ(spoken(view), "Página 3 de 3");
    EXPECT_FALSE(buttonOf(preview, "&Siguiente").isEnabled());
    number.setValue(1);
    EXPECT_EQ(preview.page(), 1);
    // 200 % doubles both sides of the 100 % size: 744x1052 becomes 1488x2104.
    zoom.setCurrentIndex(zoom.findText("200 %"));
    EXPECT_EQ(view.size(), QSize(1488, 2104));
    // Page width fits the page into the scroll area's viewport less 24 px and keeps the page's
    // 744:1052 ratio for its height.
    zoom.setCurrentIndex(zoom.findText("Ancho de página"));
    const int width = preview.findChild<QScrollArea*>("paginas")->viewport()->width();
    EXPECT_NEAR(view.width(), width - 24, 1);
    EXPECT_NEAR(view.height(), view.width() * 1052 / 744, 1);
    // Only the printer note has arrived, because the procedure thread is still waiting in
    // previewPages.
    EXPECT_EQ(outcome->notes().size(), 1u);  // the procedure waits for the person

    QTest::mouseClick(&buttonOf(preview, "&Imprimir"), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return outcome->notes().size() == 2; }))
        << ::testing::PrintToString(outcome->notes());
    // The first note depends on the machine having a default printer, but in both cases the job
    // goes into the PDF file.
    const bool printer = !QPrinterInfo::defaultPrinter().isNull();
    EXPECT_EQ(outcome->notes(),
              (std::vector<std::string>{printer ? "printer" : "no printer", "printed"}));
    EXPECT_TRUE(eventually([] { return shownPreview() == nullptr; }));

    const QString pdf = QString::fromStdString(job.pdfFile);
    const QString info = run("pdfinfo", {pdf});
    // Six pages for three pages in two copies; 841 or 842 by 595 points is A4 with its long side
    // across; the title is the job's name.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+6\\n"))) << info.toStdString();
    EXPECT_TRUE(
        info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts")))
        << info.toStdString();  // A4 lying down
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+ImprimirReporteInscripcion\\n")))
        << info.toStdString();
    // Sheet k must show page (k − 1) % 3 + 1, so the copies come whole, one after the other: sheet
    // 4 shows page 1 again and sheet 6 shows page 3.
    for (int sheet = 1; sheet <= 6; ++sheet) {
        const QString text = run(
            "pdftotext", {"-f", QString::number(sheet), "-l", QString::number(sheet), pdf, "-"});
        EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de 3").arg((sheet - 1) % 3 + 1)))
            << "sheet " << sheet << ": " << text.toStdString();
    }
}

TEST_F(PagesTest, ClosingThePreviewPrintsNothingAndAPageThatCannotBeDrawnSaysSo) {
    // The second page names a file that is never written.
    const std::vector<std::string> broken = {pages[0], folder.file("falta.svg")};
    // The preview is closed once with the close button and once with Escape, and in both cases the
    // procedure must note "closed".
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cerrar");
        // An empty job, since closing the preview means printPages is never reached.
        const auto outcome = previewThenPrint(broken, {});
        ASSERT_TRUE(eventually([] { return shownPreview() != nullptr; }));
        PagePreviewDialog& preview = *shownPreview();
        QTest::mouseClick(&buttonOf(preview, "&Siguiente"), Qt::LeftButton);
        QWidget& view = *preview.findChild<QWidget*>("pagina");
        EXPECT_EQ(spoken(view), "Página 2 de 2");
        const QImage painted = view.grab().toImage();
        // The page that cannot be drawn must show no black at its centre.
        EXPECT_NE(painted.pixelColor(view.width() / 2, view.height() / 2), QColor(Qt::black));
        if (escape) {
            QTest::keyClick(&preview, Qt::Key_Escape);
        } else {
            QTest::mouseClick(&buttonOf(preview, "&Cerrar"), Qt::LeftButton);
        }
        ASSERT_TRUE(eventually([&] { return outcome->notes().size() == 2; }));
        EXPECT_EQ(outcome->notes().back(), "closed");
        EXPECT_TRUE(eventually([] { return shownPreview() == nullptr; }));
    }
    PrintJob job;
    job.pages = broken;
    job.pdfFile = folder.file("roto.pdf");
    EXPECT_FALSE(desktop->printPages(job));  // asked on the GUI thread: nobody could answer
    bool printed = true;
    // Started from a procedure thread, printing still fails because one page cannot be drawn, and
    // no PDF file is left behind.
    ASSERT_TRUE(startProcedure("Imprimir", 0,
                               [&printed, job] { printed = currentDesktop()->printPages(job); }));
    // printed starts true, so the wait ends only once the thread has stored the result of
    // printPages.
    ASSERT_TRUE(eventually([&] { return !printed; }));
    EXPECT_FALSE(std::filesystem::exists(job.pdfFile));
}

// The box around the dark pixels of a band of rows of a picture; empty when there are none.
QRect inkIn(const QImage& picture, int top, int bottom) {
    // A pixel counts as dark when its grey level is below 128; the rows run from top to bottom,
    // with bottom itself not included, and each dark pixel is added to the box.
    QRect ink;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

QImage drawn(const std::function<void(QPainter&, const QRectF&)>& draw) {
    // The picture is 400x300 px, like the SVG, and its viewBox is 200x150, so each SVG unit is 2
    // px: the baselines at 20, 45 and 70 fall at 40, 90 and 140 px, one in each 50 px band,
    // "Grupo" at 95 units falls at 190 px and "Oculto" falls in the last band.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    draw(painter, QRectF(0, 0, 400, 300));
    return picture;
}

TEST_F(PagesTest, PlainTextsAreDrawnWhereTheSvgRendererPutsThemAndStayTextInAPdf) {
    // Rows of 50 units: three plain texts anchored three ways, one the renderer keeps (inside a
    // moved group), one the page's root styles.
    folder.write("textos.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\" "
                 "viewBox=\"0 0 200 150\" font-family=\"DejaVu Sans\">\n"
                 "<text x=\"10\" y=\"20\" font-size=\"12\">Inicio</text>\n"
                 "<text x=\"100\" y=\"45\" font-size=\"12px\" text-anchor=\"middle\" "
                 "font-weight=\"bold\">Centro</text>\n"
                 "<text x=\"190\" y=\"70\" font-size=\"9.5\" text-anchor=\"end\" "
                 "font-style=\"italic\" fill=\"#000080\">Final</text>\n"
                 "<g transform=\"translate(0 75)\"><text x=\"10\" y=\"20\" "
                 "font-size=\"12\">Grupo</text></g>\n"
                 "<text x=\"10\" y=\"120\" font-size=\"12\" fill=\"none\">Oculto</text>\n"
                 "</svg>\n");
    const QString file = QString::fromStdString(folder.file("textos.svg"));
    const PageDrawing page(file);
    ASSERT_TRUE(page.isValid());
    EXPECT_EQ(page.size(), QSizeF(400, 300));
    const QImage ours = drawn([&](QPainter& p, const QRectF& at) { page.draw(p, at); });
    QSvgRenderer renderer(file);
    const QImage theirs = drawn([&](QPainter& p, const QRectF& at) { renderer.render(&p, at); });
    for (const auto& [top, bottom] :
         std::vector<std::pair<int, int>>{{0, 50}, {50, 100}, {100, 150}, {150, 200}, {200, 300}}) {
        SCOPED_TRACE(top);
        const QRect expected = inkIn(theirs, top, bottom);
        const QRect found = inkIn(ours, top, bottom);
        // A band must have ink in both drawings or in neither; where there is ink, its box must
        // lie within 3 px of the renderer's box on every side.
        EXPECT_EQ(found.isEmpty(), expected.isEmpty());
        EXPECT_NEAR(found.left(), expected.left(), 3);
        EXPECT_NEAR(found.right(), expected.right(), 3);
        EXPECT_NEAR(found.top(), expected.top(), 3);
        EXPECT_NEAR(found.bottom(), expected.bottom(), 3);
    }
    EXPECT_TRUE(inkIn(ours, 200, 300).isEmpty());  // no ink for a text filled with none

    PrintJob job;
    job.pages = {file.toStdString()};
    job.pdfFile = folder.file("textos.pdf");
    QPrinter unused;
    ASSERT_TRUE(printPageFiles(job, unused));
    // The plain texts must still be text in the PDF, so pdftotext can read them back.
    const QString text = run("pdftotext", {QString::fromStdString(job.pdfFile), "-"});
    for (const char* word : {"Inicio", "Centro", "Final"}) {
        EXPECT_TRUE(text.contains(word)) << word << " in " << text.toStdString();
    }
    EXPECT_FALSE(text.contains("Grupo"));  // drawn, as outlines, by the renderer
}

}  // namespace
}  // namespace zev::testing
