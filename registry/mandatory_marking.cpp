/*
 * Holds one table that maps groups of company-form controls to the supplier-type bits that make
 * them mandatory. isMandatory finds the first group listing a control and tests its bits against
 * the ticked types. markMandatoryFields walks every group and paints each of its controls grey or
 * white by the same test.
 */
#include "registry/mandatory_marking.h"

#include <initializer_list>

#include "registry/company_types.h"

namespace zev {
namespace {

struct Marking {
    std::initializer_list<std::string_view> controls;
    // Bits are ORed CompanyType flags; a group is mandatory when its bits and the ticked types
    // share any bit.
    unsigned types;  // mandatory when any of these is ticked
};

// kAll holds every type, so RUT, BPS and RAZONSOCIAL turn grey as soon as any type is ticked and
// stay white while none is.
constexpr unsigned kAll = kObra | kServicio | kEquipamiento | kDirector | kResponsable | kBim;
constexpr unsigned kSuppliers = kObra | kServicio | kEquipamiento;

const Marking kMarkings[] = {
    {{"?EMP:RUT", "?EMP:BPS", "?EMP:RAZONSOCIAL"}, kAll},
    {{"?EMP:BSE", "?EMP:GIRO"}, kSuppliers},
    {{"?EMP:NOMBRECOMERCIAL"}, kBim},
    {{"?EMP:DOMICILIO", "?EMP:LOCALIDAD", "?EMP:DEPARTAMENTO", "?EMP:PAIS", "?EMP:TELEFONO",
      "?EMP:EMAIL"},
     kSuppliers | kBim},
    {{"?EMP:REPRESENTANTELEGAL", "?EMP:PAISRL", "?EMP:CIPASRL", "?EMP:CEDULAIDENTIDADRL",
      "?EMP:PASAPORTERL", "?EMP:TELEFONORL"},
     kSuppliers},
    {{"?EMP:REPRESENTANTETECNICO", "?EMP:PAISRT", "?EMP:TELEFONORT"},
     kObra | kDirector | kResponsable},
    {{"?EMP:CIPASRT", "?EMP:PASAPORTERT", "?EMP:RUTREPRESENTANTE"}, kObra},
    {{"?EMP:CEDULAIDENTIDADRT", "?EMP:NROCJPPU"}, kObra | kDirector | kResponsable},
    {{"?EMP:DOMICILIORT", "?EMP:LOCALIDADRT", "?EMP:DEPARTAMENTORT", "?EMP:EMAILRT",
      "?EMP:TITULORT", "?EMP:ADJUNTOTITULORT"},
     kDirector | kResponsable},
    {{"?EMP:VIGENCIACERTBPS", "?EMP:ANEXOCERTIFICADOBPS", "?EMP:VIGENCIACERTDGI",
      "?EMP:ANEXOCERTIFICADODGI"},
     kSuppliers | kDirector | kBim},
    {{"?EMP:VIGENCIACERTBSE", "?EMP:ANEXOCERTIFICADOBSE", "?EMP:VIGENCIACERTNOTARIAL",
      "?EMP:ANEXOCERTIFICADONOTARIAL", "?EMP:FECHAEMISIONRNAP", "?EMP:ANEXORNAP"},
     kSuppliers},
    {{"?EMP:MTOP", "?EMP:VIGENCIAMTOP", "?EMP:ANEXOMTOP", "?EMP:REGISTRAINCUMPLIMIENTOS"}, kObra},
};

}  // namespace

bool isMandatory(std::string_view control, unsigned types) {
    for (const Marking& marking : kMarkings) {
        for (std::string_view marked : marking.controls) {
            if (marked == control) {
                // For example, "?EMP:MTOP" with only kServicio ticked gives kObra & kServicio ==
                // 0, so it is not mandatory.
                return (marking.types & types) != 0;
            }
        }
    }
    return false;
}

void markMandatoryFields(Window& window, unsigned types) {
    for (const Marking& marking : kMarkings) {
        // Each call sets every listed control, so clearing the last type that needed a group turns
        // all of the group's controls white again.
        const Rgb colour =
            (marking.types & types) != 0 ? kMandatoryBackground : kOptionalBackground;
        for (std::string_view control : marking.controls) {
            window.setBackground(window.control(control), colour);
        }
    }
}

}  // namespace zev
