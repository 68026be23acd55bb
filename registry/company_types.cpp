/*
 * Turns a company record's six type boxes into a bit set and into the thread's per-kind flags; a
 * box counts as ticked only when its byte is exactly 1.
 */
#include "registry/company_types.h"

#include "dictionary/globals.h"

namespace zev {

unsigned companyTypes(const EmpresasRecord& company) {
    // Entry i must match kCompanyTypeBoxes[i]. For example, PROVEEDOROBRA=1 and CONSULTOR=1 give
    // kObra|kDirector = 1|8 = 9.
    const std::uint8_t ticked[] = {company.PROVEEDOROBRA,      company.PROVEEDORSERVICIO,
                                   company.EQUIPAMIENTO,       company.CONSULTOR,
                                   company.RESPONSABLETECNICO, company.OTROS};
    unsigned types = 0;
    for (std::size_t i = 0; i < kCompanyTypeBoxes.size(); ++i) {
        types |= ticked[i] == 1 ? kCompanyTypeBoxes[i].type : 0u;
    }
    return types;
}

void setCompanyTypeFlags(const EmpresasRecord& company) {
    auto& flags = CompanyTypeFlags::ofThisThread();
    const auto flag = [](std::uint8_t ticked) { return static_cast<std::uint8_t>(ticked == 1); };
    flags.PROVEEDOROBRA = flag(company.PROVEEDOROBRA);
    flags.PROVEEDORSERVICIO = flag(company.PROVEEDORSERVICIO);
    flags.EQUIPAMIENTO = flag(company.EQUIPAMIENTO);
    flags.CONSULTOR = flag(company.CONSULTOR);
    flags.RESPONSABLETECNICO = flag(company.RESPONSABLETECNICO);
    flags.OTROS = flag(company.OTROS);
}

}  // namespace zev
