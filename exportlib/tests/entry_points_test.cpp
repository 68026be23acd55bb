// Every entry point of the export library, called as a list window calls Exportar: until the
// writers exist, each says so in Spanish and leaves the caller's queues as they were.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exportlib/quexa.h"
#include "exportlib/tests/sample_queues.h"

namespace zev::testing {
namespace {

using quexa::ExportStatus;

// The queues of an error list's export button, filled as the button fills them.
struct ExportCall {
    // Each queue is built over a test record layout; chosen becomes ExportarVII's column list and
    // pages is PDP's only queue.
    Queue columns{ExportColumn::layout()};
    Queue data{ExportRow::layout()};
    Queue parameters{ExportParameter::layout()};
    Queue chosen{ChosenColumn::layout()};
    Queue pages{PageFile::layout()};
    // The procedure name is checked after each call to show that the context, passed by non-const
    // reference, is left unchanged.
    quexa::ExportContext context{"BrowseErrores4", "zev", 0};
    // Gives ExportarVII one of the format values it chooses among.
    quexa::ExportFormatGroup format{quexa::ExportFormat::Text};

    ExportCall() {
        // One text per parameter row, added in order because the library reads parameters by their
        // position.
        const char* entries[] = {
            "1,6,", ";",  "Spanish", "",   "1", "", "1", "HTML|EXCEL|WORD|ASCII|XML|PRT|",
            "All",  " 0", "0",       "1",  "",  "", "",  "16",
            "1",    "2",  "2",       "12", "0", "0"};
        for (const char* entry : entries) {
            RecordBuffer<ExportParameter> parameter;
            parameter->FIELDPAR = entry;
            parameters.add(*parameter);
        }
        const char* headers[][2] = {{"Campo", "@s200"}, {"Descripcion", "@s400"}};
        // The counter in the init-statement numbers the columns 1 and 2 in header order.
        for (std::int16_t id = 1; const auto& [header, picture] : headers) {
            RecordBuffer<ExportColumn> column;
            column->ID = id++;
            column->NOMBRE = header;
            column->LONGITUD = 100;
            column->PICT = picture;
            columns.add(*column);
        }
        // Rows out of order, so a sort or an emptying would show.
        for (const char* field : {"RUT", "BPS", "EMAIL"}) {
            RecordBuffer<ExportRow> row;
            row->CAMPO = field;
            row->DESCRIPCION = std::string("Falta ") + field;
            data.add(*row);
        }
        RecordBuffer<ChosenColumn> column;
        column->PITEM = "Campo";
        column->PITEM_ICONO = 1;
        column->PITEM_ID = 1;
        chosen.add(*column);
        RecordBuffer<PageFile> page;
        page->ARCHIVO = "pagina1.svg";
        pages.add(*page);
    }

    // Every row of every queue, as bytes.
    std::vector<std::string> contents() const {
        std::vector<std::string> rows;
        // A "--" row marks where each queue starts, so a row moving from one queue to another or a
        // queue being emptied changes the list.
        for (const Queue* queue : {&columns, &data, &parameters, &chosen, &pages}) {
            rows.push_back("--");
            for (std::size_t i = 0; i < queue->size(); ++i) {
                // The whole fixed-size row is copied, padding included, so any byte the call
                // writes shows up in the comparison.
                rows.emplace_back(queue->rowBytes(i), queue->layout().size());
            }
        }
        return rows;
    }
};

struct EntryCase {
    const char* name;
    std::function<quexa::ExportResult(ExportCall&)> call;
    const char* message;
};

// The expected messages must match byte for byte, including the name prefix and the accented
// characters.
const EntryCase kEntries[] = {
    {"Exportar",
     [](ExportCall& c) {
         return quexa::Exportar(c.columns, c.data, c.parameters, "Lista de Errores", 0, c.context);
     },
     "Exportar: la exportación de listas todavía no está disponible."},
    {"ExportarVII",
     [](ExportCall& c) {
         return quexa::ExportarVII(c.columns, c.data, c.parameters, "Lista de Errores", 1, c.format,
                                   c.chosen);
     },
     "ExportarVII: la exportación de listas todavía no está disponible."},
    {"TkRptExport",
     [](ExportCall& c) {
         return quexa::TkRptExport(c.columns, c.data, c.parameters, "Lista de Errores", 0,
                                   c.context);
     },
     "TkRptExport: la exportación de listas todavía no está disponible."},
    {"TkProcExport",
     [](ExportCall& c) {
         return quexa::TkProcExport(c.columns, c.data, c.parameters, "Lista de Errores", 0,
                                    c.context);
     },
     "TkProcExport: la exportación de listas todavía no está disponible."},
    {"PDP", [](ExportCall& c) { return quexa::PDP(c.pages, 1); },
     "PDP: la numeración de páginas todavía no está disponible."},
};

TEST(QuexaEntryPoints, EachSaysTheExportIsNotAvailableAndLeavesTheQueuesAlone) {
    for (const EntryCase& entry : kEntries) {
        SCOPED_TRACE(entry.name);
        // A fresh set of queues for each entry, so one call cannot affect the next one's
        // before-and-after check.
        ExportCall call;
        const std::vector<std::string> before = call.contents();
        const quexa::ExportResult result = entry.call(call);
        EXPECT_EQ(result.status, ExportStatus::NotAvailable);
        EXPECT_EQ(result.message, entry.message);
        // Every byte of every queue must be the same as before the call.
        EXPECT_EQ(call.contents(), before);
        EXPECT_EQ(call.context.procedure, "BrowseErrores4");
    }
}

}  // namespace
}  // namespace zev::testing
