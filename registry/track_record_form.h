#pragma once
// "FichaAntecedentesTecnicos": one work or contract of the company's technical track record, on
// two tabs: the work itself, and its extensions ("Ampliación", shown while the work had them).
//
// A new work is numbered from the company's works; a saved one cannot be changed here (the form
// says so and closes), only looked at or deleted. Which fields are mandatory follows the
// company's supplier types (the company type flags its company form left on this thread). OK
// requires the extension's amount when there was one, lists what is missing in the error list
// "ErroresAntTecnicos", and saves the work whatever is missing; a work looked at is checked the
// same way and never saved. "Generar" computes the complexity code in the window
// "Complejidades"; each tab's help button shows its help text.
//
// The form runs modally on its caller's thread (the company form's), with that thread's tables;
// the company's RUT arrives in ANT:RUT, as the company form's track-record list primes it. Its
// help windows run on threads of their own.

#include <string_view>

#include "dictionary/tables/antecedentes_tecnicos.h"
#include "framework/window_controller.h"

namespace zev {

class TrackRecordForm : public WindowController {
public:
    explicit TrackRecordForm(ErrorManager& errors) : WindowController(errors) {}

    Level Init() override;
    Level Release() override;
    // Numbers the new work.
    void FillDefaults() override;
    Level OnAccepted(const Event& event) override;
    Level OnCompleted() override;

private:
    AntecedentesTecnicosRecord& work();
    int controlNamed(std::string_view name) { return window().control(name); }
    void describeWindow();
    void showAsReadOnly();
    void followOptions();
    void markMandatoryFields();
    void generateComplexity();
    void showHelp(std::string_view topic);
    bool extensionAmountGiven();
    bool listWhatIsMissing();
    bool takeFreeNumber();

    WindowResizer resizer_;
    bool tablesOpened_ = false;
};

// Runs the form for `request` (insert, change, delete or view) on the calling thread.
Response runTrackRecordForm(ErrorManager& errors, Request request);

}  // namespace zev
