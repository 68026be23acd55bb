#pragma once
// "FichaInformacionFinanciera": one financial statement of a company, as the company form's
// "Informacion Financiero-Contable" list runs it: the balance date, the four amounts (negatives
// in parentheses), the kind of accountant's report, the signing accountant, three attached
// documents and remarks. Its fields are mandatory for works, services and equipment suppliers;
// OK checks them for works suppliers only, showing what is missing in "ErrorInfFinanciera".
//
// Each attachment is copied into the attachment folder under a name made of the company's RUT,
// the document's tag and the balance date's day number ("21-ifanbal-79000.xlsx"), so two
// statements of a company never share a file. A statement without its balance date has no such
// name yet: its file buttons ask for the date first and open no dialog.
//
// Runs on the company form's thread (see company_child_form.h).

#include <filesystem>

#include "registry/company_child_form.h"

namespace zev {

inline constexpr const char* kFinancialStatementForm = "FichaInformacionFinanciera";

class FinancialStatementForm : public CompanyChildForm {
public:
    // `attachmentFolder` is where the attachments are copied (zev.INI's [Adjuntos] Carpeta=).
    FinancialStatementForm(ErrorManager& errors, std::filesystem::path attachmentFolder);

protected:
    std::vector<ValidationError> FailedChecks() const override;
    Level OnControl(int control, std::string_view name) override;

private:
    // The file button `button`: copies the chosen file and shows the field that keeps it.
    void attach(std::string_view button);

    std::filesystem::path attachmentFolder_;
};

// Runs the form for `request` (insert, change, delete or view) on the calling thread.
Response runFinancialStatementForm(ErrorManager& errors,
                                   const std::filesystem::path& attachmentFolder, Request request);

}  // namespace zev
