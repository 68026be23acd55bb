#pragma once
// What the forms of a company's own records share: its bank accounts and its financial
// statements. Each shows one record of its table, run by the company form's list with the
// insert, change, delete or view request, the record's RUT primed by that list.
//
// Such a form marks its fields grey when the kinds of supplier ticked on the company form
// require them; OK validates the record (the form's error list shows what is missing, and a row
// chosen there takes the person to its field, the form staying open), then saves it as it is:
// missing data never keeps it from being saved. A record looked at (the view request) cannot be
// changed: no value can be typed or chosen, and only OK and Cancel act; OK still validates it,
// then closes without writing. The help button shows the form's own help topic.
//
// The form runs on its caller's thread (the company form's), with that thread's tables and its
// company type flags; its help window runs on a thread of its own.

#include <span>
#include <string_view>
#include <vector>

#include "framework/window_controller.h"
#include "registry/error_controls.h"
#include "registry/validation_run.h"

namespace zev {

// The titles a form shows for each request; an empty one keeps the layout's.
struct ChildFormTitles {
    std::string_view insert;
    std::string_view change;
    std::string_view view;
};

struct ChildFormDefinition {
    std::string_view procedure;  // registered with the error manager while the form runs
    std::string_view layout;
    std::string_view table;       // its record's table, by label
    std::string_view helpTopic;   // G:CLAVEAYUDA for its help window
    std::string_view firstField;  // the control the focus starts on ("?CUE:BANCO")
    ChildFormTitles titles;
    ErrorList errorList;
    // The control each of its checks' codes names, for a row chosen in its error list.
    std::span<const ErrorControl> errorControls;
    // The fields marked grey when the company's kinds of supplier require them.
    std::span<const std::string_view> markedControls;
};

// The controls every child form's layout names.
inline constexpr std::string_view kChildFormOk = "?Aceptar";
inline constexpr std::string_view kChildFormCancel = "?Cancelar";
inline constexpr std::string_view kChildFormHelp = "?Ayuda";

// Whether the company form of this thread has ticked the kind of supplier whose company type
// flag is `flag` ("G:PROVEEDOROBRA").
bool companyTypeTicked(std::string_view flag);
// Whether it has ticked Proveedor de Obra, Proveedor de Servicio or Equipamiento: the kinds
// that require a company's bank accounts and financial statements.
bool companySuppliesWorksServicesOrEquipment();

class CompanyChildForm : public WindowController {
public:
    // `definition` must outlive the form.
    CompanyChildForm(ErrorManager& errors, const ChildFormDefinition& definition);

    Level Init() override;
    Level Release() override;
    Level OnAccepted(const Event& event) override;
    Level OnCompleted() override;

protected:
    // The checks of the record in the buffer that failed, in their order.
    virtual std::vector<ValidationError> FailedChecks() const = 0;
    // Whether the company's kinds of supplier require the marked fields: works, services and
    // equipment suppliers do.
    static bool FieldsRequired() { return companySuppliesWorksServicesOrEquipment(); }
    // What the form does with a control of its own that was accepted: Done or kHandled once
    // handled, NotDone for the controls the window manager handles.
    virtual Level OnControl(int /*control*/, std::string_view /*name*/) { return Level::NotDone; }
    // The tables the form reads besides its own, opened after it and closed before it.
    virtual void OpenOtherTables() {}
    virtual void CloseOtherTables() {}

    int controlNamed(std::string_view name) { return window().control(name); }

private:
    void describeWindow();
    void rememberHistory();
    void markRequiredFields();
    void showAsReadOnly();
    void showHelp();
    // The validation of OK: Done to go on with the completion, kHandled when the person chose a
    // row of the error list and the form stays open at its field.
    Level validate();

    const ChildFormDefinition& definition_;
    ToolbarManager toolbar_;
    WindowResizer resizer_;
    bool tablesOpen_ = false;
};

}  // namespace zev
