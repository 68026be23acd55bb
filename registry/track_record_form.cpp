#include "registry/track_record_form.h"

#include <algorithm>
#include <mutex>

#include "common/help_window.h"
#include "dictionary/globals.h"
#include "dictionary/thread_tables.h"
#include "registry/error_controls.h"
#include "registry/supplier_type_flags.h"
#include "registry/track_record_marking.h"
#include "registry/track_record_validation.h"
#include "registry/validation_run.h"
#include "registry/window_layouts.h"
#include "registry/work_number.h"
#include "runtime/core/text.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

constexpr const char* kProcedure = "FichaAntecedentesTecnicos";
constexpr int kComplexityChild = 1;
constexpr const char* kComplexityWindow = "Complejidades";

constexpr const char* kNoChanges =
    "No se aceptan modificaciones en los antecedentes técnicos, consulte personalmente en ZEV "
    "para validar los datos";
constexpr const char* kNoExtensionAmount = "No especifico monto de ampliacion";

constexpr std::string_view kWorkHelp = "Antecedentes";
constexpr std::string_view kExtensionsHelp = "Ampliaciones";

// The buttons that act on the work as a whole, at hand in every request.
constexpr std::string_view kFormButtons[] = {"?Aceptar", "?Cancelar"};

// Where each check's error row takes the person (see track_record_validation.h).
constexpr ErrorControl kErrorControls[] = {
    {1, "?ANT:OBRANUEVA"},      {2, "?ANT:DENOMINACION"},
    {3, "?ANT:CONTRATANTE"},    {4, "?ANT:PROPIETARIO"},
    {5, "?ANT:FECHACONTRATO"},  {6, "?ANT:PLAZOCONTRACTUAL"},
    {7, "?ANT:FECHARECEPCION"}, {8, "?ANT:VALORCONTRATO"},
    {9, "?ANT:MONTOIMPONIBLE"}, {10, "?ANT:AREAINVOLUCRADA"},
    {11, "?ANT:CARACTECNICAS"}, {12, "?Generar"},  // the code comes from the complexity window
    {13, "?ANT:ROL"},           {14, "?ANT:CONTRATISTAPRINCIPAL"},
    {15, "?ANT:TECNICO"},       {16, "?ANT:ESTADO"},
    {17, "?ANT:AMPLIACION"},    {18, "?ANT:FECHARECEPCION"},
    {19, "?ANT:OBRANUEVA"},     {20, "?ANT:MONTOIMPONIBLE"},
    {21, "?ANT:PROPIETARIO"},
};

bool holds(const auto& field, std::string_view value) {
    return text::equal(field.raw(), text::fromUtf8(value));
}

}  // namespace

AntecedentesTecnicosRecord& TrackRecordForm::work() {
    return ThreadTables::current().record<AntecedentesTecnicosRecord>("AntecedentesTecnicos");
}

Level TrackRecordForm::Init() {
    WindowController::Init();
    errors.EnterProcedure(kProcedure);
    if (request == Request::Change) {
        // A saved work is confirmed with the agency in person, never changed here.
        errors.MessageBox(kNoChanges, "", MessageIcon::None, kButtonOk, kButtonOk, 0);
        return kEndLoop;
    }
    RelationManager& works = ThreadTables::current().relations("AntecedentesTecnicos");
    tablesOpened_ = true;  // a lazy open counts even when the table then fails to open
    if (const Level level = works.Open(); level != Level::Done) {
        return level;
    }
    primary = &works;
    AddChild(kComplexityChild, kComplexityWindow);
    if (request == Request::View) {
        cancelAction = 0;
    } else {
        cancelAction = kCancelAsks;
        // A delete is carried out here, after its question, and the window never shows.
        if (const Level level = PrepareUpdate(); level != Level::Done) {
            return level;
        }
    }
    describeWindow();
    followOptions();
    markMandatoryFields();
    if (request == Request::View) {
        showAsReadOnly();
    }
    RegisterKeys();
    return Level::Done;
}

void TrackRecordForm::describeWindow() {
    Open(windowFromLayout(layouts::FichaAntecedentesTecnicos));
    window().setTitle(request == Request::View ? "Ver" : "Agregar");
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    okControl = request == Request::View ? 0 : controlNamed("?Aceptar");
    firstField = controlNamed("?ANT:OBRANUEVA");
    AddCancelButton(controlNamed("?Cancelar"));
}

// A work looked at, never changed here: no value can be typed or chosen, and no button but OK
// and Cancel acts.
void TrackRecordForm::showAsReadOnly() {
    Window& shown = window();
    for (const ControlDescription& control : shown.description().controls) {
        if (control.kind == ControlKind::Check || control.kind == ControlKind::Option) {
            shown.setDisabled(control.id, true);
        } else if (control.kind == ControlKind::Button) {
            shown.setDisabled(control.id,
                              std::find(std::begin(kFormButtons), std::end(kFormButtons),
                                        control.name) == std::end(kFormButtons));
        } else if (takesTypedValue(control.kind)) {
            shown.setReadOnly(control.id, true);
        }
    }
}

Level TrackRecordForm::Release() {
    if (!dead) {
        if (tablesOpened_) {
            ThreadTables::current().relations("AntecedentesTecnicos").Close();
            tablesOpened_ = false;
        }
        errors.LeaveProcedure(kProcedure);
    }
    return WindowController::Release();
}

void TrackRecordForm::FillDefaults() {
    const std::optional<std::string> number = nextWorkNumber(work().RUT.raw());
    if (!number) {
        response = Response::Cancelled;  // the works could not be read: told, and not opened
        return;
    }
    work().NUMEROOBRA = *number;
}

Level TrackRecordForm::OnAccepted(const Event& event) {
    const ControlDescription* described = window().describe(event.control);
    const std::string_view name = described != nullptr ? described->name : std::string_view();
    if (name == "?ANT:AMPLIACION" || name == "?ANT:ROL") {
        followOptions();
    } else if (name == "?ANT:ESTADO") {
        markMandatoryFields();
    } else if (name == "?Generar") {
        generateComplexity();
    } else if (name == "?AyudaAntecedentes") {
        showHelp(kWorkHelp);
    } else if (name == "?AyudaAmpliaciones") {
        showHelp(kExtensionsHelp);
    } else if (name == "?Aceptar" && request == Request::View) {
        // Checked as any work is, then closed: nothing is written, and the extensions' amount,
        // which cannot be typed here, is not asked for.
        if (listWhatIsMissing()) {
            SetOutcome(Response::Cancelled);
        }
        return kHandled;
    } else {
        return WindowController::OnAccepted(event);
    }
    return Level::Done;
}

// The extensions' tab shows while the work had extensions; the main contractor's name while the
// company was a subcontractor, and the technician's position while it took part as one.
void TrackRecordForm::followOptions() {
    const AntecedentesTecnicosRecord& record = work();
    Window& shown = window();
    shown.setHidden(controlNamed("?TabAmpliacion"), !holds(record.AMPLIACION, "SI"));
    shown.setHidden(controlNamed("?ANT:TECNICO"), !holds(record.ROL, "Tecnico"));
    const bool subcontract = holds(record.ROL, "Sub Contrato");
    shown.setHidden(controlNamed("?PromptContratistaPrincipal"), !subcontract);
    shown.setHidden(controlNamed("?ANT:CONTRATISTAPRINCIPAL"), !subcontract);
}

void TrackRecordForm::markMandatoryFields() {
    markMandatoryTrackRecordFields(window(), supplierTypeFlags(), work());
}

// The complexity window hands its code back on this thread; cancelled, the work keeps its own.
void TrackRecordForm::generateComplexity() {
    if (RunChild(kComplexityChild, Request::None) == Response::Completed) {
        work().COMPLEJIDAD = ComplexityResult::ofThisThread().RESULTADOCOMPLEJIDAD.str();
    }
    window().display();
}

void TrackRecordForm::showHelp(std::string_view topic) {
    {
        const std::lock_guard lock(GlobalValues::lock());  // the help window of a thread reads it
        GlobalValues::values().CLAVEAYUDA = topic;
    }
    startHelpWindow(errors);  // a thread that could not be made is told there
}

// OK on a new work: the extension's amount first, then its checks; then it is saved.
Level TrackRecordForm::OnCompleted() {
    if (request == Request::Insert &&
        (!extensionAmountGiven() || !listWhatIsMissing() || !takeFreeNumber())) {
        return kHandled;
    }
    return WindowController::OnCompleted();
}

// A work without extensions has no extension amount; one with them must say how much.
bool TrackRecordForm::extensionAmountGiven() {
    AntecedentesTecnicosRecord& record = work();
    const int amount = controlNamed("?ANT:MONTOAMPLIACION");
    if (!holds(record.AMPLIACION, "SI")) {
        record.MONTOAMPLIACION = 0.0;
        window().display(amount);
        return true;
    }
    if (record.MONTOAMPLIACION != 0.0) {
        return true;
    }
    errors.MessageBox(kNoExtensionAmount, "", MessageIcon::None, kButtonOk, kButtonOk, 0);
    window().select(amount);
    return false;
}

// Runs the work's checks for the company's supplier types and lists what they found missing.
// False when the person chose a row of the list: the form stays open on its field.
bool TrackRecordForm::listWhatIsMissing() {
    ValidationRun run(errors);
    // A failure to store the rows is told there; the list shows this run's rows all the same.
    run.Store(validateTrackRecord(work(), supplierTypeFlags()));
    if (const ErrorListChoice chosen = run.ShowErrorList(ErrorList::ErroresAntTecnicos)) {
        goToErrorControl(window(), kErrorControls, chosen->code);
        return false;
    }
    return true;
}

// Another form may have added a work of the company since this one was numbered: the new work
// then takes the next number, so that it is saved rather than refused as a duplicate.
bool TrackRecordForm::takeFreeNumber() {
    const std::optional<std::string> next = nextWorkNumber(work().RUT.raw());
    if (!next) {
        return false;  // told; the form stays open
    }
    if (Value::text(*next).asNumber() > Value::text(work().NUMEROOBRA.str()).asNumber()) {
        work().NUMEROOBRA = *next;
        window().display(controlNamed("?ANT:NUMEROOBRA"));
    }
    return true;
}

Response runTrackRecordForm(ErrorManager& errors, Request request) {
    TrackRecordForm form(errors);
    form.request = request;
    return form.Execute();
}

}  // namespace zev
