#include "registry/company_child_form.h"

#include <algorithm>
#include <mutex>

#include "common/help_window.h"
#include "dictionary/globals.h"
#include "dictionary/thread_tables.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

// The background of a field the company's kinds of supplier require, and of one they do not.
constexpr Rgb kRequiredBackground{199, 199, 199};
constexpr Rgb kOptionalBackground{255, 255, 255};

// The buttons at hand on a record looked at.
constexpr std::string_view kViewButtons[] = {kChildFormOk, kChildFormCancel};

}  // namespace

bool companyTypeTicked(std::string_view flag) {
    const auto field = Bindings::ofThisThread().find(flag);
    // Under the lock of the shared globals, which a company form of another thread may write.
    const std::lock_guard lock(GlobalValues::lock());
    return field && field->read().asNumber() == 1;
}

bool companySuppliesWorksServicesOrEquipment() {
    return companyTypeTicked("G:PROVEEDOROBRA") || companyTypeTicked("G:PROVEEDORSERVICIO") ||
           companyTypeTicked("G:EQUIPAMIENTO");
}

CompanyChildForm::CompanyChildForm(ErrorManager& errors, const ChildFormDefinition& definition)
    : WindowController(errors), definition_(definition) {}

Level CompanyChildForm::Init() {
    WindowController::Init();
    errors.EnterProcedure(definition_.procedure);
    RelationManager& own = ThreadTables::current().relations(definition_.table);
    const Level opened = own.Open();
    OpenOtherTables();
    tablesOpen_ = true;  // Release closes them, whatever happens here
    if (opened != Level::Done) {
        return opened;  // told by the manager
    }
    primary = &own;
    historyKey = kKeyDitto;
    if (request == Request::View) {
        insertAction = 1;
        deleteAction = 1;
        changeAction = 1;
        cancelAction = 0;
    } else {
        changeAction = 2;
        cancelAction = kCancelAsks;
        // A delete is carried out here, and the window never shows.
        if (const Level level = PrepareUpdate(); level != Level::Done) {
            return level;
        }
    }
    describeWindow();
    markRequiredFields();
    if (request == Request::View) {
        showAsReadOnly();
    }
    RegisterKeys();
    return Level::Done;
}

void CompanyChildForm::describeWindow() {
    Open(windowFromLayout(definition_.layout));
    const std::string_view title = request == Request::Insert   ? definition_.titles.insert
                                   : request == Request::Change ? definition_.titles.change
                                   : request == Request::View   ? definition_.titles.view
                                                                : std::string_view();
    if (!title.empty()) {
        window().setTitle(std::string(title));
    }
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    AttachToolbar(toolbar_);
    okControl = request == Request::View ? 0 : controlNamed(kChildFormOk);
    firstField = controlNamed(definition_.firstField);
    AddCancelButton(controlNamed(kChildFormCancel));
    rememberHistory();
    toolbar_.SetTarget(window(), 0);
}

// Every control that takes a value of the record recalls its value in the last record accepted.
void CompanyChildForm::rememberHistory() {
    const RecordRef record = ThreadTables::current().buffer(definition_.table);
    AddDittoTable(record);
    for (const ControlDescription& control : window().description().controls) {
        if (!takesValue(control.kind) || control.use.empty()) {
            continue;
        }
        if (const auto field = record.layout().fieldIndex(control.use)) {
            AddDittoField(control.id, *field);
        }
    }
}

void CompanyChildForm::markRequiredFields() {
    const Rgb colour = FieldsRequired() ? kRequiredBackground : kOptionalBackground;
    for (const std::string_view control : definition_.markedControls) {
        window().setBackground(controlNamed(control), colour);
    }
}

// A record looked at, never changed here: no value can be typed or chosen, and no button but OK
// and Cancel acts (neither the file buttons, nor a lookup, nor the help).
void CompanyChildForm::showAsReadOnly() {
    Window& shown = window();
    for (const ControlDescription& control : shown.description().controls) {
        switch (control.kind) {
            case ControlKind::Check:
            case ControlKind::Option:
                shown.setDisabled(control.id, true);
                break;
            case ControlKind::Button:
                if (std::find(std::begin(kViewButtons), std::end(kViewButtons), control.name) ==
                    std::end(kViewButtons)) {
                    shown.setDisabled(control.id, true);
                }
                break;
            default:
                if (takesTypedValue(control.kind)) {
                    shown.setReadOnly(control.id, true);
                }
                break;
        }
    }
}

Level CompanyChildForm::Release() {
    if (!dead) {
        if (tablesOpen_) {
            CloseOtherTables();
            ThreadTables::current().relations(definition_.table).Close();
            tablesOpen_ = false;
        }
        errors.LeaveProcedure(definition_.procedure);
    }
    return WindowController::Release();
}

Level CompanyChildForm::OnAccepted(const Event& event) {
    const ControlDescription* described = window().describe(event.control);
    if (described == nullptr) {
        return WindowController::OnAccepted(event);
    }
    if (described->name == kChildFormHelp) {
        showHelp();
        return Level::Done;
    }
    if (described->name == kChildFormOk && request == Request::View) {
        // Validated like any other, then closed: nothing is written.
        if (validate() == Level::Done) {
            SetOutcome(Response::Cancelled);
        }
        return kHandled;
    }
    const Level level = OnControl(event.control, described->name);
    return level == Level::NotDone ? WindowController::OnAccepted(event) : level;
}

// OK accepted every field: the record is validated, then saved as it is.
Level CompanyChildForm::OnCompleted() {
    if ((request == Request::Insert || request == Request::Change) && validate() != Level::Done) {
        return kHandled;
    }
    return WindowController::OnCompleted();
}

Level CompanyChildForm::validate() {
    ValidationRun run(errors);
    // A table that could not take the rows was told to the person by Store; the list shows them
    // all the same.
    static_cast<void>(run.Store(FailedChecks()));
    const ErrorListChoice chosen = run.ShowErrorList(definition_.errorList);
    if (!chosen) {
        return Level::Done;
    }
    goToErrorControl(window(), definition_.errorControls, chosen->code);
    return kHandled;
}

void CompanyChildForm::showHelp() {
    {
        const std::lock_guard lock(GlobalValues::lock());  // the help window of a thread reads it
        GlobalValues::values().CLAVEAYUDA = definition_.helpTopic;
    }
    // A thread that could not be made was told to the person.
    static_cast<void>(startHelpWindow(errors));
}

}  // namespace zev
