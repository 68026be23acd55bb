#pragma once
// Quexa, the export library (libquexa.so): the entry points the program calls to turn a list's
// queue into a workbook, a document, an HTML page, an XML file, delimited text or a printed list.
//
// Every entry point takes the caller's queues by reference and reads them in place: the column
// description queue, the list's own data queue and the parameter queue (one text field per
// entry, in fixed positions). The caller declares and owns the queues; the library keeps no
// reference to them after returning. One export runs at a time, on the procedure thread that
// owns the queues.
//
// The writers are not part of this library yet: every entry point reads and changes nothing
// and returns NotAvailable with a Spanish text the caller can show.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/queue.h"

// Marks the library's public entry points; everything else in it stays hidden.
#define ZEV_QUEXA_EXPORT __attribute__((visibility("default")))

namespace zev::quexa {

enum class ExportStatus : std::uint8_t {
    Done,          // the export ran; its writers report their own failures
    NotAvailable,  // this library cannot export yet: nothing was read or changed
};

struct ExportResult {
    ExportStatus status;
    std::string_view message;  // Spanish, for the person; empty when done (static storage)
};

// The caller's context group, passed by reference: the calling procedure's name, the
// application's name and a page number. Exportar does not read it.
struct ExportContext {
    std::string procedure;
    std::string application;
    std::int32_t page = 0;
};

// The outputs ExportarVII chooses among by the first field of its format group; any other
// value exports nothing.
enum class ExportFormat : std::int32_t {
    Excel = 1,
    Text = 2,
    Html = 3,
    Xml = 4,
    Word = 5,
    Print = 6
};

struct ExportFormatGroup {
    ExportFormat format = ExportFormat::Excel;
};

// Opens the column chooser over the list (or exports at once in the parameters' direct mode).
// `title` is the window's caption and the output's title; a non-zero `landscape` prints across
// the page.
ZEV_QUEXA_EXPORT ExportResult Exportar(Queue& columns, Queue& data, Queue& parameters,
                                       std::string_view title, std::uint8_t landscape,
                                       ExportContext& context);

// Exports without a window, in the format the group names, the columns of `columnList` in
// their order.
ZEV_QUEXA_EXPORT ExportResult ExportarVII(Queue& columns, Queue& data, Queue& parameters,
                                          std::string_view title, std::uint8_t landscape,
                                          ExportFormatGroup& format, Queue& columnList);

// Format pickers without the column chooser, over every listed column.
ZEV_QUEXA_EXPORT ExportResult TkRptExport(Queue& columns, Queue& data, Queue& parameters,
                                          std::string_view title, std::uint8_t landscape,
                                          ExportContext& context);
ZEV_QUEXA_EXPORT ExportResult TkProcExport(Queue& columns, Queue& data, Queue& parameters,
                                           std::string_view title, std::uint8_t landscape,
                                           ExportContext& context);

// Numbers the rendered report pages listed in `pages` (field 1: the page file's name), of
// `pageCount` pages in all, where each page holds the page-count placeholder.
ZEV_QUEXA_EXPORT ExportResult PDP(Queue& pages, std::int32_t pageCount);

}  // namespace zev::quexa
