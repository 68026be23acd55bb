#pragma once
// "Lista de Errores": what a validation found missing, one row per check that failed, by code,
// with the field concerned ("Campo") and what is missing ("Descripcion"). One window shown under
// four procedure names, one for each validating form (see ValidationRun::ShowErrorList).
//
// The list shows the rows it is given and never reads the validation error table, which another
// form's validation may refill while the list is open. A double click or Enter on a row closes
// it with that row chosen, for the form to take the person to its field; "&Salir" and the close
// box close it with none. "E&xportar" is shown, disabled: the list cannot be exported yet.
//
// The window runs on the thread of the form that shows it, modally; `rows` outlive it.

#include <string>
#include <string_view>
#include <vector>

#include "framework/window_controller.h"
#include "registry/validation_error.h"

namespace zev {

class ErrorListWindow : public WindowController {
public:
    ErrorListWindow(ErrorManager& errors, std::string_view procedure,
                    const std::vector<ValidationError>& rows);

    Level Init() override;
    Level Release() override;
    Level OnAccepted(const Event& event) override;

    // The row chosen, once the window has closed.
    const ErrorListChoice& Chosen() const { return chosen_; }

private:
    void showRows();

    std::string procedure_;
    const std::vector<ValidationError>& rows_;
    ErrorListChoice chosen_;
    int list_ = 0;
    WindowResizer resizer_;
};

}  // namespace zev
