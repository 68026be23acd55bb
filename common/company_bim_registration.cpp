#include "common/company_bim_registration.h"

#include "dictionary/tables/bim.h"
#include "dictionary/thread_tables.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

constexpr std::uint16_t kRetrievalError = 1;

// Reads the company's row, adding it first when missing; the driver stays on it, so the form's
// change writes it, and watches it, so a change another station makes meanwhile is told rather
// than written over. Done, or the level of a failure the user was told of.
Level loadBimRow(FileManager& bim, std::string_view rut) {
    auto& row = ThreadTables::current().record<EmpresasBIMRecord>("EmpresasBIM");
    clearRecord(bim.Buffer());
    row.RUT = rut;
    if (bim.FetchQuiet(*bim.Definition().keyIndex("EBM:CLAVERUT")) == Level::Done) {
        bim.Driver().watch();
        return Level::Done;
    }
    if (lastRuntimeError().code != kErrorNoRecord) {
        bim.NoteError(kRetrievalError);
        return bim.RaiseCurrent();
    }
    clearRecord(bim.Buffer());
    row.RUT = rut;
    const Level added = bim.Insert();
    bim.Driver().watch();
    return added;
}

}  // namespace

Response completeBimRegistration(std::string_view rut,
                                 const std::function<Response(Request)>& runForm) {
    if (text::clip(rut).empty()) {
        return Response::Cancelled;
    }
    FileManager& bim = ThreadTables::current().file("EmpresasBIM");
    // Open for as long as the form runs, so the row read stays the driver's current one.
    if (bim.Open() != Level::Done) {
        return Response::Cancelled;
    }
    Response response = Response::Cancelled;
    if (loadBimRow(bim, text::clip(rut)) == Level::Done) {
        response = runForm(Request::Change);
    }
    bim.Close();
    return response;
}

}  // namespace zev
