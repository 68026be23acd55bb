/*
 * Prints page files by reading every page into a PageDrawing first, returning false if any cannot
 * be read, and then drawing each page scaled to the sheet with its proportions. The target is
 * either a new high-resolution PDF printer or the user's printer, and arrange sets the document
 * name, full-page mode, sheet and orientation on both. On the user's printer KeptSettings records
 * the settings this job changes and puts them back when printPageFiles returns. Copies are made by
 * the printer when it supports them, and otherwise by drawing the whole set again.
 */
#include "runtime/ui-qt/page_printing.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <memory>
#include <vector>

#include "runtime/ui-qt/page_drawing.h"

namespace zev {
namespace {

using Drawings = std::vector<std::unique_ptr<PageDrawing>>;

// Empty when any page cannot be drawn.
Drawings readPages(const std::vector<std::string>& files) {
    Drawings pages;
    for (const std::string& file : files) {
        auto page = std::make_unique<PageDrawing>(QString::fromStdString(file));
        if (!page->isValid()) {
            // One bad page discards those already read; an empty list of files also gives an empty
            // result, which printPageFiles treats as failure.
            return {};
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

QPageSize::PageSizeId sheetOf(Paper paper) {
    switch (paper) {
        case Paper::Letter:
            return QPageSize::Letter;
        case Paper::Legal:
            return QPageSize::Legal;
        case Paper::A3:
            return QPageSize::A3;
        case Paper::A5:
            return QPageSize::A5;
        // A4 and every other value not listed map to A4; arrange never asks for Paper::Printers.
        default:
            return QPageSize::A4;
    }
}

void arrange(QPrinter& printer, const PrintJob& job) {
    printer.setDocName(QString::fromStdString(job.name));
    printer.setFullPage(true);  // the pages carry their own margins
    // Paper::Printers keeps whatever sheet the printer set-up chose.
    if (job.paper != Paper::Printers) {
        printer.setPageSize(QPageSize(sheetOf(job.paper)));
    }
    printer.setPageOrientation(job.orientation == PageOrientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
}

// Puts back the user's printer settings that a job changes.
class KeptSettings {
public:
    explicit KeptSettings(QPrinter& printer)
        : printer_(printer),
          layout_(printer.pageLayout()),
          copies_(printer.copyCount()),
          collate_(printer.collateCopies()),
          fullPage_(printer.fullPage()),
          name_(printer.docName()) {}
    // Runs when printPageFiles returns, whether drawing succeeded or not.
    ~KeptSettings() {
        printer_.setPageLayout(layout_);
        printer_.setCopyCount(copies_);
        printer_.setCollateCopies(collate_);
        printer_.setFullPage(fullPage_);
        printer_.setDocName(name_);
    }
    KeptSettings(const KeptSettings&) = delete;
    KeptSettings& operator=(const KeptSettings&) = delete;

private:
    QPrinter& printer_;
    QPageLayout layout_;
    int copies_;
    bool collate_;
    bool fullPage_;
    QString name_;
};

bool draw(QPrinter& printer, const Drawings& pages, int sets) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // Full-page mode makes the whole paper the drawing area; each page is scaled into it from the
    // top-left corner, not centred.
    const QSizeF sheet = printer.paperRect(QPrinter::DevicePixel).size();
    bool first = true;
    for (int set = 0; set < sets; ++set) {
        for (const auto& page : pages) {
            // A new sheet comes only between pages, so none is left blank before the first; a
            // failure ends the painter before false is returned.
            if (!first && !printer.newPage()) {
                painter.end();
                return false;
            }
            first = false;
            QSizeF drawn = page->size();
            drawn.scale(sheet, Qt::KeepAspectRatio);
            page->draw(painter, QRectF(QPointF(0, 0), drawn));
        }
    }
    return painter.end();
}

bool printToPdf(const PrintJob& job, const Drawings& pages) {
    const QString file = QString::fromStdString(job.pdfFile);
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    arrange(pdf, job);
    // A file that is empty or absent after drawing counts as failure.
    return draw(pdf, pages, job.copies) && QFileInfo(file).size() > 0;
}

}  // namespace

bool printPageFiles(const PrintJob& job, QPrinter& printer) {
    const Drawings pages = readPages(job.pages);
    // Zero or negative copies print nothing.
    if (pages.empty() || job.copies < 1) {
        return false;
    }
    if (!job.pdfFile.empty()) {
        return printToPdf(job, pages);
    }
    const KeptSettings kept(printer);
    arrange(printer, job);
    // With 3 copies on a printer that makes copies, the copy count is 3 and the set is drawn once;
    // otherwise the copy count is 1 and the set is drawn three times, one after another, which
    // keeps the copies collated.
    const bool printerCopies = printer.supportsMultipleCopies();
    printer.setCopyCount(printerCopies ? job.copies : 1);
    printer.setCollateCopies(true);
    return draw(printer, pages, printerCopies ? 1 : job.copies);
}

}  // namespace zev
