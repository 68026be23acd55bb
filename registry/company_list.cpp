/*
 * Defines the company list window, with five columns of the Empresas table and two tab-selected
 * keys, and wires its insert, change and delete buttons to run the company form as child procedure
 * 1. runCompanyList builds the list, sets its request and runs it until it returns.
 */
#include "registry/company_list.h"

#include "registry/window_layouts.h"

namespace zev {
namespace {

constexpr int kFormChild = 1;

}  // namespace

const ListWindowDefinition& companyListDefinition() {
    static const ListWindowDefinition list{
        "RegistroEmpresa",
        layouts::RegistroEmpresa,
        "Empresas",
        {{"EMP:RUT", "@n_14b", "RUT"},
         {"EMP:BPS", "@n_14b", "BPS"},
         {"EMP:BSE", "@n_14b", "BSE"},
         {"EMP:RAZONSOCIAL", "@s40", "Razon Social"},
         {"EMP:NOMBRECOMERCIAL", "@s40", "Nombre Comercial"}},
        {{"EMP:CLAVERUT", "?Tab:1"}, {"EMP:CLAVENOMBRECOMERCIAL", "?Tab:2"}},
        true,
    };
    return list;
}

void CompanyList::AddButtons() {
    AddChild(kFormChild, kCompanyForm);
    BrowseManager& companies = browse();
    // The browse asks through this child number, so all three buttons open the form registered
    // just above.
    companies.askProcedure = kFormChild;
    companies.insertControl = window().control("?Insert");
    companies.changeControl = window().control("?Change");
    companies.deleteControl = window().control("?Delete");
}

Response runCompanyList(ErrorManager& errors, Request request) {
    CompanyList list(errors);
    list.request = request;
    return list.Execute();
}

}  // namespace zev
