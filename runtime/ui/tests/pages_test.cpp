// A report's pages through the headless desktop: the preview is answered from the test's script,
// the printer's presence is the test's to say, and what printed (pages, copies, orientation,
// paper) is recorded; a page that is missing or no drawing prints nothing.

#include "runtime/ui/tests/headless_procedure.h"
#include "testsupport/image_files.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

// The form's only control is the ?Imprimir button; pressing it gives the accepted event that runs
// the report's end.
WindowDescription reportWindow() {
    WindowDescription window;
    window.title = "Generating Report";
    window.procedure = "ReporteInscripcion";
    window.controls = {described("?Imprimir", ControlKind::Button, "&Imprimir")};
    return window;
}

class PagesTest : public HeadlessTest {
protected:
    // Two A4 SVG pages that print, and a PNG used as a page that is not a drawing.
    PagesTest() {
        for (const char* page : {"pagina1.svg", "pagina2.svg"}) {
            folder.write(page, svgImage(R"(width="210mm" height="297mm")"));
        }
        folder.write("foto.png", pngImage(20, 20));
    }
    // The report's end: the pages previewed, then printed when the person chooses to.
    HeadlessWindow openReport(std::vector<std::string> pages) {
        auto& report = newProcedure();
        // pages is captured by value so the handler still has it after openReport returns. Any
        // accepted event runs the handler, whichever control sent it. It always records two notes:
        // the printer's presence, then one outcome.
        report.onEvent = [&report, pages](Window&, const Event& e) {
            if (e.code != kEventAccepted) {
                return;
            }
            auto& screen = *currentDesktop();
            report.note(screen.hasDefaultPrinter() ? "printer" : "no printer");
            // A false answer ends here with "closed". In the last test, with no default printer
            // and no pages, it also returns false without recording any preview.
            if (!screen.previewPages({"Vista Previa", pages, 100})) {
                report.note("closed");
                return;
            }
            PrintJob job;
            job.name = "ImprimirReporteInscripcion";
            job.pages = pages;
            job.copies = 2;
            job.orientation = PageOrientation::Landscape;
            job.paper = Paper::A4;
            // A missing page, a non-drawing page or a scripted failure each make printPages return
            // false, and no job is recorded.
            report.note(screen.printPages(job) ? "printed" : "not printed");
        };
        return open(report, reportWindow());
    }
    // Each openReport adds a new procedure, so the last one is the report just opened.
    std::vector<std::string> notes() { return procedures_.back().notes(); }

    TestFolder folder;
};

TEST_F(PagesTest, ThePreviewsAnswerDecidesAndWhatPrintedIsRecorded) {
    const std::vector<std::string> pages = {folder.file("pagina1.svg"), folder.file("pagina2.svg")};
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        bool print;
        std::optional<bool> scriptedPrint;
        const char* outcome;
    };
    const std::vector<Case> cases = {
        {"printed from the preview", pages, true, std::nullopt, "printed"},
        {"preview closed", pages, false, std::nullopt, "closed"},
        {"a page missing",
         {pages[0], folder.file("pagina3.svg")},
         true,
         std::nullopt,
         "not printed"},
        {"a page that is no drawing",
         {pages[0], folder.file("foto.png")},
         true,
         std::nullopt,
         "not printed"},
        {"the printer failed", pages, true, false, "not printed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The desktop's printed list grows across cases, so each case is measured against the
        // count it started with.
        const std::size_t printedBefore = desktop->printed().size();
        // The answers must be scripted before the press, because the preview and print are asked
        // inside the accepted event.
        desktop->answerNextPreview(c.print);
        // Only the printer-failure case scripts the print; otherwise the desktop decides by
        // checking the pages.
        if (c.scriptedPrint) {
            desktop->answerNextPrint(*c.scriptedPrint);
        }
        auto report = openReport(c.pages);
        report.press("?Imprimir");
        EXPECT_EQ(notes(), (std::vector<std::string>{"printer", c.outcome}));
        // The preview is recorded even when printing then fails or the preview is closed.
        EXPECT_EQ(desktop->previews().back().pages, c.pages);
        const auto printed = desktop->printed();
        ASSERT_EQ(printed.size(), printedBefore + (c.outcome == std::string("printed") ? 1 : 0));
        report.close();
    }
    // Only the first case printed, so the first recorded job is the one it sent.
    const PrintJob job = desktop->printed().front();
    EXPECT_EQ(job.name, "ImprimirReporteInscripcion");
    EXPECT_EQ(job.pages, pages);
    EXPECT_EQ(job.copies, 2);
    EXPECT_EQ(job.orientation, PageOrientation::Landscape);
    EXPECT_EQ(job.paper, Paper::A4);
    EXPECT_EQ(desktop->previews().front().title, "Vista Previa");
    EXPECT_EQ(desktop->previews().front().zoom, 100);
}

TEST_F(PagesTest, WithoutADefaultPrinterOrPagesNothingIsShown) {
    desktop->setDefaultPrinter(false);
    desktop->answerNextPreview(true);
    auto report = openReport({});
    report.press("?Imprimir");
    EXPECT_EQ(notes(), (std::vector<std::string>{"no printer", "closed"}));
    EXPECT_TRUE(desktop->previews().empty());  // the scripted answer is still there
    EXPECT_TRUE(desktop->printed().empty());
}

}  // namespace
}  // namespace zev::testing
