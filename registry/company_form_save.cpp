// What OK does on the company form: the company is saved with its BIM row, in one transaction.

#include "dictionary/tables/bim.h"
#include "dictionary/thread_tables.h"
#include "registry/company_form.h"
#include "runtime/core/runtime_error.h"

namespace zev {
namespace {

constexpr std::uint16_t kRetrievalError = 1;

}  // namespace

// The company's BIM row, added with only its RUT when the company has none; the BIM table's
// position and record are given back. Inside a save it runs after the company's RUT moved its
// BIM data, so the row is the new RUT's, and a save undone leaves none behind. Null when the row
// is there, else the BIM table, whose noted error tells why it is not.
FileManager* CompanyForm::ensureBimRow() {
    auto& tables = ThreadTables::current();
    FileManager& bim = tables.file("EmpresasBIM");
    auto& row = tables.record<EmpresasBIMRecord>("EmpresasBIM");
    const std::string rut = company().RUT.str();
    int state = bim.SaveTableState();
    clearRecord(bim.Buffer());
    row.RUT = rut;
    FileManager* failed = nullptr;
    if (bim.FetchQuiet(*bim.Definition().keyIndex("EBM:CLAVERUT")) != Level::Done) {
        if (lastRuntimeError().code != kErrorNoRecord) {
            bim.NoteError(kRetrievalError);
            failed = &bim;
        } else {
            clearRecord(bim.Buffer());
            row.RUT = rut;
            failed = bim.InsertQuiet() == Level::Done ? nullptr : &bim;
        }
    }
    bim.RestoreTableState(state, true);
    return failed;
}

Level CompanyForm::validate(bool saving) {
    if (!saving) {
        SetOutcome(Response::Cancelled);
        return kHandled;
    }
    return Level::Done;
}

Level CompanyForm::OnCompleted() {
    return WindowController::OnCompleted();
}

}  // namespace zev
