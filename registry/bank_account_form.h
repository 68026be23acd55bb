#pragma once
// "FichaCuentasBancarias": one bank account of a company, as the company form's "Cuentas
// Bancarias" list runs it: the bank, chosen from the banks' list, the branch, the kind of
// account, its currency, its number and the heading of a statement of it, attached. Its fields
// are mandatory, and checked on OK (what is missing shown in "ErroresBanco"), for works,
// services and equipment suppliers.
//
// The bank is one of the table of banks: a bank typed that the table does not have (in any case
// of its letters) opens the banks' list to choose one, and a bank found takes the table's
// spelling. The statement's heading is copied into the attachment folder under a name made of
// the company's RUT and the time of day it was attached, in hundredths of a second
// ("21-EstCta-004320001.pdf"), so each one attached keeps a name of its own; the field keeps the
// latest.
//
// Runs on the company form's thread (see company_child_form.h).

#include <filesystem>

#include "registry/company_child_form.h"

namespace zev {

inline constexpr const char* kBankAccountForm = "FichaCuentasBancarias";

class BankAccountForm : public CompanyChildForm {
public:
    // `attachmentFolder` is where the statement is copied (zev.INI's [Adjuntos] Carpeta=).
    BankAccountForm(ErrorManager& errors, std::filesystem::path attachmentFolder);

protected:
    std::vector<ValidationError> FailedChecks() const override;
    Level OnControl(int control, std::string_view name) override;
    void OpenOtherTables() override;
    void CloseOtherTables() override;

private:
    Level lookUpBank(bool fromButton);
    void attachStatement();

    std::filesystem::path attachmentFolder_;
};

// Runs the form for `request` (insert, change, delete or view) on the calling thread.
Response runBankAccountForm(ErrorManager& errors, const std::filesystem::path& attachmentFolder,
                            Request request);

}  // namespace zev
