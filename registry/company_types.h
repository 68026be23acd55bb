#pragma once
// The six kinds of supplier a company registers as, ticked on the company form's first tab: which
// fields the form marks as mandatory, which checks its validation runs, and (through the thread's
// company type flags, G:PROVEEDOROBRA ... G:OTROS) what its child forms require.

#include <array>
#include <string_view>

#include "dictionary/tables/empresas.h"

namespace zev {

// One bit per kind, so a set of kinds is their sum.
enum CompanyType : unsigned {
    kObra = 1,          // Proveedor de Obra (EMP:PROVEEDOROBRA)
    kServicio = 2,      // Proveedor de Servicio (EMP:PROVEEDORSERVICIO)
    kEquipamiento = 4,  // Equipamiento (EMP:EQUIPAMIENTO)
    kDirector = 8,      // Director de Obra (EMP:CONSULTOR)
    kResponsable = 16,  // Responsable Técnico (EMP:RESPONSABLETECNICO)
    kBim = 32,          // BIM (EMP:OTROS)
};

struct CompanyTypeBox {
    CompanyType type;
    std::string_view control;  // its check box on the company form
};

// In the order the form shows them and the validation runs their checks.
inline constexpr std::array<CompanyTypeBox, 6> kCompanyTypeBoxes = {{
    {kObra, "?EMP:PROVEEDOROBRA"},
    {kServicio, "?EMP:PROVEEDORSERVICIO"},
    {kEquipamiento, "?EMP:EQUIPAMIENTO"},
    {kDirector, "?EMP:CONSULTOR"},
    {kResponsable, "?EMP:RESPONSABLETECNICO"},
    {kBim, "?EMP:OTROS"},
}};

// The boxes "BIM" disables while it is ticked; "Responsable Técnico" stays at hand.
inline constexpr unsigned kTypesBimExcludes = kObra | kServicio | kEquipamiento | kDirector;

// A BIM company has no line of business of its own: it takes this one.
inline constexpr std::string_view kBimGiroCode = "1111";
inline constexpr std::string_view kBimGiro = "NO APLICA";

// The kinds ticked on the record.
unsigned companyTypes(const EmpresasRecord& company);

// Sets the calling thread's company type flags to the kinds ticked on the record.
void setCompanyTypeFlags(const EmpresasRecord& company);

}  // namespace zev
