#pragma once
// "Registro de Empresas", the company list where the data entry starts: the companies by RUT or
// by trade name, with "&Agrega", "&Cambia" and "&Borra" running the company form
// "FichaEmpresas" for the highlighted company and showing the list again once it returns.

#include "common/list_window.h"

namespace zev {

// The company form, as the list runs it through the table of procedures.
inline constexpr const char* kCompanyForm = "FichaEmpresas";

const ListWindowDefinition& companyListDefinition();

class CompanyList : public ListWindow {
public:
    explicit CompanyList(ErrorManager& errors) : ListWindow(errors, companyListDefinition()) {}

protected:
    void AddButtons() override;
};

// The procedure the menu's "Registro de Empresas" starts on a thread of its own.
Response runCompanyList(ErrorManager& errors, Request request);

}  // namespace zev
