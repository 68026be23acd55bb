/*
 * Edits or views the company's one EmpresasBIM row. Init refuses insert and delete before
 * registering, then opens the table, sets the request's actions and prepares a change. openWindow
 * builds the window, adds a ditto history for every bound control and makes a view read-only.
 * OnCompleted holds a change until at least one kind of BIM work is set.
 */
#include "bim/company_bim_form.h"

#include "bim/form_buttons.h"
#include "bim/read_only_form.h"
#include "bim/window_layouts.h"
#include "dictionary/tables/bim.h"
#include "dictionary/thread_tables.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

constexpr const char* kProcedure = "FichaEmpresaBIM";
constexpr const char* kTable = "EmpresasBIM";
constexpr const char* kFirstField = "?EBM:TRABAJABIM";
constexpr std::uint16_t kCannotInsert = 23;
constexpr std::uint16_t kCannotDelete = 14;

EmpresasBIMRecord& bimRow() {
    return ThreadTables::current().record<EmpresasBIMRecord>(kTable);
}

}  // namespace

Level CompanyBimForm::Init() {
    WindowController::Init();
    // Refused before EnterProcedure and before entered_ is set, so Release has nothing to undo.
    if (request == Request::Insert || request == Request::Delete) {
        errors.Raise(request == Request::Insert ? kCannotInsert : kCannotDelete);
        return kEndLoop;
    }
    errors.EnterProcedure(kProcedure);
    RelationManager& table = ThreadTables::current().relations(kTable);
    entered_ = true;
    if (const Level level = table.Open(); level != Level::Done) {
        return level;
    }
    primary = &table;
    // Makes the ditto key recall earlier values; the fields it covers are added in
    // rememberHistory.
    historyKey = kKeyDitto;
    if (request == Request::View) {
        insertAction = 1;
        deleteAction = 1;
        changeAction = 1;
        cancelAction = 0;
    } else {
        changeAction = 2;
        cancelAction = kCancelAsks;
        if (const Level level = PrepareUpdate(); level != Level::Done) {
            return level;
        }
    }
    openWindow();
    return Level::Done;
}

void CompanyBimForm::openWindow() {
    Open(windowFromLayout(layouts::FichaEmpresaBIM));
    window().setTitle(request == Request::View ? "Consulta" : "Cambia");
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    AttachToolbar(toolbar_);
    firstField = window().control(kFirstField);
    okControl = request == Request::View ? 0 : window().control(kOkButton);
    AddCancelButton(window().control(kCancelButton));
    // Runs before showReadOnly, so a view registers the same history as a change.
    rememberHistory();
    if (request == Request::View) {
        showReadOnly(window(), {kOkButton, kCancelButton});
    }
    RegisterKeys();
}

// Every control that takes a value of the row recalls its previous one.
void CompanyBimForm::rememberHistory() {
    AddDittoTable(ThreadTables::current().buffer(kTable));
    const RecordLayout& layout = EmpresasBIMRecord::layout();
    for (const ControlDescription& control : window().description().controls) {
        if (!takesValue(control.kind) || control.use.empty()) {
            continue;
        }
        // Only controls whose use names a field of EmpresasBIMRecord's layout get a ditto field;
        // all others are passed over silently.
        if (const auto field = layout.fieldIndex(control.use)) {
            AddDittoField(control.id, *field);
        }
    }
}

Level CompanyBimForm::Release() {
    if (!dead && entered_) {
        ThreadTables::current().relations(kTable).Close();
        errors.LeaveProcedure(kProcedure);
        entered_ = false;
    }
    return WindowController::Release();
}

Level CompanyBimForm::OnAccepted(const Event& event) {
    if (request == Request::View && event.control == window().control(kOkButton)) {
        window().post(kEventCloseWindow);
        return kHandled;
    }
    return WindowController::OnAccepted(event);
}

Level CompanyBimForm::OnCompleted() {
    const EmpresasBIMRecord& row = bimRow();
    // Any one of the three flags being nonzero is enough: TRABAJABIM at 1 with the other two at 0
    // passes.
    const bool saysHow = row.TRABAJABIM != 0 || row.SERVICIOBIM != 0 || row.CONSULTORBIM != 0;
    // Only a change is checked; a view ends through OnAccepted. With all three flags at 0 the
    // message shows, focus returns to the first field, and kHandled keeps the form open with its
    // values.
    if (request == Request::Change && !saysHow) {
        errors.MessageBox("Debe especificar tipo de operativa BIM", "", MessageIcon::None,
                          kButtonOk, kButtonOk, 0);
        window().select(firstField);
        return kHandled;
    }
    return WindowController::OnCompleted();
}

Response runCompanyBimForm(ErrorManager& errors, Request request) {
    CompanyBimForm form(errors);
    form.request = request;
    return form.Execute();
}

}  // namespace zev
