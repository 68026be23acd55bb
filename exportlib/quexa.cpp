/*
 * Every entry point ignores its arguments and returns NotAvailable with a Spanish message that
 * starts with its own name.
 */
#include "exportlib/quexa.h"

namespace zev::quexa {
namespace {

// Every caller passes a string literal, whose static storage keeps the returned view valid after
// the call returns.
ExportResult notAvailable(std::string_view message) {
    return {ExportStatus::NotAvailable, message};
}

}  // namespace

ExportResult Exportar(Queue&, Queue&, Queue&, std::string_view, std::uint8_t, ExportContext&) {
    return notAvailable("Exportar: la exportación de listas todavía no está disponible.");
}

ExportResult ExportarVII(Queue&, Queue&, Queue&, std::string_view, std::uint8_t, ExportFormatGroup&,
                         Queue&) {
    return notAvailable("ExportarVII: la exportación de listas todavía no está disponible.");
}

ExportResult TkRptExport(Queue&, Queue&, Queue&, std::string_view, std::uint8_t, ExportContext&) {
    return notAvailable("TkRptExport: la exportación de listas todavía no está disponible.");
}

ExportResult TkProcExport(Queue&, Queue&, Queue&, std::string_view, std::uint8_t, ExportContext&) {
    return notAvailable("TkProcExport: la exportación de listas todavía no está disponible.");
}

ExportResult PDP(Queue&, std::int32_t) {
    return notAvailable("PDP: la numeración de páginas todavía no está disponible.");
}

}  // namespace zev::quexa
