#pragma once
// Prints page files (SVG drawings, one per page) on the GUI thread: on the printer the printer
// set-up chose, or into a PDF file whose text stays text. Each page is drawn to fill the sheet,
// keeping its proportions; the whole set is printed `copies` times over, by the printer itself
// when it can make copies. Every page is read before anything is printed, so a page that is
// missing or no drawing prints nothing at all.

#include "runtime/ui/desktop.h"

class QPrinter;

namespace zev {

// `printer` is the user's; its settings (sheet, orientation, copies) are as they were afterwards.
// Paths are absolute. False when nothing was printed.
bool printPageFiles(const PrintJob& job, QPrinter& printer);

}  // namespace zev
