// What OK does on the company form: the company is validated (AuxErrores refilled, the error
// list shown when anything is missing, EMP:VALIDADO set), then saved with its BIM row in one
// transaction. Missing data never keeps it from being saved; a row chosen in the error list
// takes the person to its datum instead, with nothing saved.

#include "dictionary/tables/bim.h"
#include "dictionary/thread_tables.h"
#include "registry/company_error_controls.h"
#include "registry/company_form.h"
#include "registry/company_validation.h"
#include "registry/validation_run.h"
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

// Validates the company as it stands and shows the error list when anything is missing. Saving,
// EMP:VALIDADO keeps the outcome; looked at, nothing of the company changes. false when the
// person chose a row of the list: the form stays open at the datum the row names.
bool CompanyForm::validate(bool saving) {
    EmpresasRecord& record = company();
    ValidationRun run(errors);
    run.Store(validateCompany(record));
    if (const ErrorListChoice chosen = run.ShowErrorList(ErrorList::BrowseErrores)) {
        goToErrorControl(window(), kCompanyErrorControls, chosen->code);
        return false;
    }
    if (saving) {
        record.VALIDADO = run.HasErrors() ? 0 : 1;
        window().display(controlNamed("?EMP:VALIDADO"));
    }
    return true;
}

Level CompanyForm::OnCompleted() {
    const bool saving = request == Request::Insert || request == Request::Change;
    if (saving && !validate(true)) {
        return kHandled;
    }
    return WindowController::OnCompleted();
}

}  // namespace zev
