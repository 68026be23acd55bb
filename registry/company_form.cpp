/*
 * Sets up, runs and tears down the company form on the calling thread's tables. Init registers the
 * child forms by number, sets the record actions for the request, then either carries out a delete
 * without a window or opens the window, prepares the update and fills it. The window's controls,
 * type boxes, identity documents, logo and tab lists are handled in company_form_boxes.cpp and
 * company_form_lists.cpp. OnAccepted passes each accepted control through onControl, and unhandled
 * ones go to WindowController. Release closes the tables that openTables opened.
 */
#include "registry/company_form.h"

#include <algorithm>

#include "dictionary/thread_tables.h"
#include "registry/company_attachments.h"
#include "registry/company_lookups.h"
#include "registry/company_types.h"
#include "registry/window_layouts.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

// Entered in Init and left in Release under this same name, so the error manager's procedure stack
// stays balanced.
constexpr const char* kProcedure = "FichaEmpresas";

// What the form runs by number: the lookup lists, then each tab list's own form.
struct Child {
    // The run number that RunChild and each tab list's askProcedure use to find this procedure.
    int number;
    const char* procedure;
};
// Numbers 3, 4 and 5 all run "Paises"; 6 to 12 are the forms the tab lists in
// company_form_lists.cpp name by number.
constexpr Child kChildren[] = {
    {1, "Giros"},
    {2, "Geografica"},
    {3, "Paises"},
    {4, "Paises"},
    {5, "Paises"},
    {6, "FichaCuentasBancarias"},
    {7, "FichaInformacionFinanciera"},
    {8, "FichaAntecedentesTecnicos"},
    {9, "FichaEmpresaBIM"},
    {10, "FichaRefTecBIM"},
    {11, "FichaAntetecBIM"},
    {12, "FichaCertificacionesBIM"},
};

// The buttons that act on the record as a whole, at hand in every request.
constexpr std::string_view kFormButtons[] = {"?Aceptar", "?Cancelar", "?Ayuda"};

}  // namespace

CompanyForm::CompanyForm(ErrorManager& errors, std::filesystem::path attachmentFolder)
    : WindowController(errors), attachmentFolder_(std::move(attachmentFolder)) {}

CompanyForm::~CompanyForm() = default;

EmpresasRecord& CompanyForm::company() {
    // Valid only on a thread whose tables hold "Empresas", which is the thread that ran Init.
    return ThreadTables::current().record<EmpresasRecord>("Empresas");
}

int CompanyForm::controlNamed(std::string_view name) {
    return window().control(name);
}

Level CompanyForm::Init() {
    WindowController::Init();
    errors.EnterProcedure(kProcedure);
    // Children must be registered before describeWindow, because addTabLists looks each list's
    // form up with children_.at(number), which throws for an unregistered number.
    for (const Child& child : kChildren) {
        AddChild(child.number, child.procedure);
    }
    historyKey = kKeyDitto;
    if (request == Request::View) {
        insertAction = 1;
        deleteAction = 1;
        changeAction = 1;
        cancelAction = 0;
    } else {
        changeAction = 2;
        cancelAction = kCancelAsks;
    }
    // Tables are opened even for a delete, so Release has something to close.
    if (request == Request::Delete) {
        openTables();
        return PrepareUpdate();  // carried out at once: the window never shows
    }
    // The screen makes the window, titled for the request, while the tables open.
    WindowDescription description = windowFromLayout(layouts::FichaEmpresas);
    if (request == Request::Insert) {
        description.title = "Agregar";
    } else if (request == Request::Change) {
        description.title = "Cambiar";
    }
    Open(std::move(description));
    openTables();
    // A view reads the record as it is: no update is prepared, so nothing can be written.
    if (request != Request::View) {
        if (const Level level = PrepareUpdate(); level != Level::Done) {
            return level;
        }
    }
    describeWindow();
    if (request == Request::Change) {
        // On a change, the company's BIM row is read or added first. A failure is raised on that
        // file's manager, but the form still opens.
        if (FileManager* failed = ensureBimRow()) {
            failed->RaiseCurrent();
        }
    }
    // Must come before showAsReadOnly. applyTypeBoxes re-enables the BIM-excluded boxes when
    // EMP:OTROS is not 1, which would undo a read-only view.
    applyTypeBoxes();
    showIdentityDocuments();
    showLogo();
    if (request == Request::View) {
        showAsReadOnly();
    }
    RegisterKeys();
    // The lists are filled last, once every control they read has been set up.
    showTabLists();
    return Level::Done;
}

// The tables the form reads and writes, open for as long as it is.
void CompanyForm::openTables() {
    auto& tables = ThreadTables::current();
    tables.relations("Empresas").Open();
    tables.file("Geografica").Open();
    tables.file("Pais").Open();
    primary = &tables.relations("Empresas");
    // The save includes the EmpresasBIM row through this companion, whose callback makes sure the
    // row exists before writing.
    bimRow_ = {{&tables.relations("EmpresasBIM")}, [this] { return ensureBimRow(); }};
    saveCompanion = &bimRow_;
}

void CompanyForm::describeWindow() {
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    AttachToolbar(toolbar_);
    okControl = request == Request::View ? 0 : controlNamed("?Aceptar");
    firstField = controlNamed("?EMP:RUT");
    AddCancelButton(controlNamed("?Cancelar"));
    rememberHistory();
    addTabLists();
}

// Every control that takes a value of the company's record recalls its previous one.
void CompanyForm::rememberHistory() {
    AddDittoTable(ThreadTables::current().buffer("Empresas"));
    const RecordLayout& layout = EmpresasRecord::layout();
    for (const ControlDescription& control : window().description().controls) {
        // Disabled controls are left out, so the history never restores a value into a field the
        // person cannot edit.
        if (!takesValue(control.kind) || control.disabled || control.use.empty()) {
            continue;
        }
        if (const auto field = layout.fieldIndex(control.use)) {
            AddDittoField(control.id, *field);
        }
    }
}

// A company looked at, never changed here: no value can be typed or chosen, and no button but
// OK, Cancel and the help acts.
void CompanyForm::showAsReadOnly() {
    Window& shown = window();
    for (const ControlDescription& control : shown.description().controls) {
        switch (control.kind) {
            case ControlKind::Check:
            case ControlKind::Option:
                shown.setDisabled(control.id, true);
                break;
            case ControlKind::Button:
                if (std::find(std::begin(kFormButtons), std::end(kFormButtons), control.name) ==
                    std::end(kFormButtons)) {
                    shown.setDisabled(control.id, true);
                }
                break;
            default:
                // Unlike a child form, the tab lists also become read-only, and the help button
                // stays active.
                if (takesTypedValue(control.kind) || control.kind == ControlKind::List) {
                    shown.setReadOnly(control.id, true);
                }
                break;
        }
    }
}

Level CompanyForm::Release() {
    if (!dead) {
        auto& tables = ThreadTables::current();
        // Closed in the reverse order of openTables. This is skipped when the controller is dead.
        tables.file("Pais").Close();
        tables.file("Geografica").Close();
        tables.relations("Empresas").Close();
        errors.LeaveProcedure(kProcedure);
    }
    return WindowController::Release();
}

// A new company's representatives are Uruguayan and identified by their identity cards.
void CompanyForm::FillDefaults() {
    EmpresasRecord& record = company();
    record.CIPASRL = "Cedula";
    record.PAISRL = "URUGUAY";
    record.CIPASRT = "Cedula";
    record.PAISRT = "URUGUAY";
}

void CompanyForm::Reset(bool force) {
    // Skipped while OK accepts each field in turn, and for a delete, which has no window.
    if (hasWindow() && !window().validating()) {
        showGiroCode();
    }
    WindowController::Reset(force);
}

Level CompanyForm::OnAccepted(const Event& event) {
    const ControlDescription* described = window().describe(event.control);
    if (described == nullptr) {
        return WindowController::OnAccepted(event);
    }
    const Level level = onControl(event);
    return level == Level::NotDone ? WindowController::OnAccepted(event) : level;
}

// What the form does with one of its own controls; NotDone for the controls the window manager
// handles (OK, Cancel, the toolbar).
Level CompanyForm::onControl(const Event& event) {
    // Never null here: OnAccepted has already checked describe for this control.
    const std::string& name = window().describe(event.control)->name;
    // Type boxes and attachment buttons are matched by the tables that list them, before any
    // single control name.
    for (const CompanyTypeBox& box : kCompanyTypeBoxes) {
        if (name == box.control) {
            typeBoxClicked(event.control);
            return Level::Done;
        }
    }
    for (const CompanyAttachment& attachment : kCompanyAttachments) {
        if (name == attachment.button) {
            attach(event.control);
            return Level::Done;
        }
    }
    if (name == "?EMP:CIPASRL" || name == "?EMP:CIPASRT") {
        showIdentityDocuments();
    } else if (name == "?EMP:LOGO") {
        showLogo();
    } else if (name == "?EMP:EMAIL") {
        checkEmail();
    } else if (name == "?EMP:GIRO" || name == "?BuscarGiro") {
        // True when the search button was pressed, false when the field itself was accepted. The
        // lookup's level is returned as it is.
        return lookUpGiro(name == "?BuscarGiro");
    } else if (name == "?EMP:LOCALIDAD" || name == "?BuscarLocalidad") {
        return lookUpLocality(name == "?BuscarLocalidad");
    } else if (const CountryLookup* country = countryLookup(name)) {
        return lookUpCountry(*country, name == country->button);
    } else if (name == "?CompletarBim") {
        completeBimData();
    } else if (name == "?Ayuda") {
        showHelp();
    } else if (name == "?Aceptar" && request == Request::View) {
        // Validated as if not saving. When the person picks no error row, the form closes as
        // cancelled; either way the event is handled.
        if (validate(false)) {
            SetOutcome(Response::Cancelled);  // looked at: nothing to save
        }
        return kHandled;
    } else {
        // OK, Cancel and the toolbar fall through to WindowController::OnAccepted.
        return Level::NotDone;
    }
    return Level::Done;
}

Response runCompanyForm(ErrorManager& errors, const std::filesystem::path& attachmentFolder,
                        Request request) {
    CompanyForm form(errors, attachmentFolder);
    // The request must be set before Execute, because Init branches on it.
    form.request = request;
    return form.Execute();
}

}  // namespace zev
