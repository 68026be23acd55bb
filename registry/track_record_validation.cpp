/*
 * Checks one work of the track record against the rules of each supplier type the company has set.
 * Each rule is a predicate in kCatalogue with its code, label and message, and each type lists the
 * codes it runs, in order. validateTrackRecord walks the types in kTypeChecks order, skips those
 * whose flag is clear, and appends an error for every failing check, so a code shared by two set
 * types appears once per type. The static_assert proves at compile time that every listed code is
 * catalogued.
 */
#include "registry/track_record_validation.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/core/text.h"

namespace zev {
namespace {

using Work = AntecedentesTecnicosRecord;
using Condition = bool (*)(const Work&);

// The states of a work whose reception has taken place.
constexpr std::string_view kFinished = "Finalizada";
constexpr std::string_view kClosed = "Cerrada";

// Field is a pointer to member, so one instance serves each field; a field of spaces only clips to
// empty and counts as blank.
template <auto Field>
bool blank(const Work& work) {
    return text::clip((work.*Field).raw()).empty();
}
// A date, a term or an amount of 0 counts as missing.
template <auto Field>
bool zero(const Work& work) {
    return (work.*Field) == 0;
}
// The literal is converted from UTF-8 before it is compared with the field's raw text.
template <auto Field>
bool is(const Work& work, std::string_view value) {
    return text::equal((work.*Field).raw(), text::fromUtf8(value));
}

// The seven kinds of work, as tick fields; any nonzero value counts as ticked.
constexpr ByteField Work::*kWorkKinds[] = {
    &Work::OBRANUEVA,     &Work::VIALIDAD,           &Work::REFORMA,
    &Work::PREFABRICADOS, &Work::ESPACIOSEXTERIORES, &Work::INFRAESTRUCTURAURBANA,
    &Work::OTRO,
};
// A work is of at most this many kinds.
constexpr int kMostWorkKinds = 3;

// Example: OBRANUEVA and REFORMA ticked gives 2, passing both check 1 (none) and check 19 (more
// than 3); four ticked fails 19.
int workKindsTicked(const Work& work) {
    int ticked = 0;
    for (const auto kind : kWorkKinds) {
        ticked += (work.*kind) != 0 ? 1 : 0;
    }
    return ticked;
}

bool noWorkKind(const Work& work) {
    return workKindsTicked(work) == 0;
}
bool tooManyWorkKinds(const Work& work) {
    return workKindsTicked(work) > kMostWorkKinds;
}
bool receivedWithoutReceptionDate(const Work& work) {
    return (is<&Work::ESTADO>(work, kFinished) || is<&Work::ESTADO>(work, kClosed)) &&
           work.FECHARECEPCION == 0;
}
// Only the role "Sub Contrato" requires a main contractor; any other role leaves that field free.
bool subcontractWithoutMainContractor(const Work& work) {
    return is<&Work::ROL>(work, "Sub Contrato") && blank<&Work::CONTRATISTAPRINCIPAL>(work);
}
bool technicianWithoutPosition(const Work& work) {
    return is<&Work::ROL>(work, "Tecnico") && blank<&Work::TECNICO>(work);
}
// Only when both dates are there: a missing reception date is told by its own check.
bool contractAfterReception(const Work& work) {
    // Only a "Finalizada" work is compared, not a "Cerrada" one. Example: FECHACONTRATO 45010 and
    // FECHARECEPCION 45000 fails; equal dates pass.
    return is<&Work::ESTADO>(work, kFinished) && work.FECHARECEPCION != 0 &&
           work.FECHACONTRATO > work.FECHARECEPCION;
}

// label and message are copied into the ValidationError a failure produces.
struct Check {
    std::uint16_t code;
    Condition fails;
    std::string_view label;    // AER:CAMPO
    std::string_view message;  // AER:DESCRIPCION
};

// Codes 20 and 21 test the same fields as 9 and 4 with other texts; the director and responsable
// list runs 20 and 21 instead of 4 and 9, so those types get that wording.
constexpr Check kCatalogue[] = {
    {1, noWorkKind, "Obra", "Falta tipo de Obra"},
    {2, blank<&Work::DENOMINACION>, "Den.", "Falta Denominacion"},
    {3, blank<&Work::CONTRATANTE>, "Contratante", "Falta Contratante"},
    {4, blank<&Work::PROPIETARIO>, "Prop.", "Falta Propietario"},
    {5, zero<&Work::FECHACONTRATO>, "Contrato", "Falta Fecha Contrato"},
    {6, zero<&Work::PLAZOCONTRACTUAL>, "Contractual", "Falta Plazo Contractual"},
    {7, receivedWithoutReceptionDate, "Recepcion", "Falta Fecha de Recepcion"},
    {8, zero<&Work::VALORCONTRATO>, "Contrato", "Falta Valor de Contrato"},
    {9, zero<&Work::MONTOIMPONIBLE>, "Monto", "Falta Monto Imponible"},
    {10, zero<&Work::AREAINVOLUCRADA>, "Area", "Falta Area Involucrada"},
    {11, blank<&Work::CARACTECNICAS>, "Caracteristicas", "Falta Caracteristicas Tecnicas"},
    {12, blank<&Work::COMPLEJIDAD>, "Complejidad", "Falta Complejidad"},
    {13, blank<&Work::ROL>, "Rol", "Falta Seleccionar un Rol"},
    {14, subcontractWithoutMainContractor, "Contratista", "Falta Contratista Principal"},
    {15, technicianWithoutPosition, "Tecnico", "Falta Seleccionar Tecnico"},
    {16, blank<&Work::ESTADO>, "Estado", "Falta Seleccionar Estado"},
    {17, blank<&Work::AMPLIACION>, "Ampliacion", "Falta Ampliacion"},
    {18, contractAfterReception, "Fecha", "La Fecha Contrato no debe ser mayon a Fecha Recepcion"},
    {19, tooManyWorkKinds, "Obra", "No puede seleccionar mas de 3 tipos de Obra"},
    {20, zero<&Work::MONTOIMPONIBLE>, "Monto Inponible", "No especifico Monto imponible"},
    {21, blank<&Work::PROPIETARIO>, "Propietario", "No especifico propietario"},
};

// Each type's checks, in the order they run.
constexpr std::uint16_t kObraChecks[] = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                         11, 12, 13, 14, 15, 16, 17, 18, 19};
// Services and equipment run none of the works fields: owner, taxable amount, area, technical
// features, complexity, role, contractor, technician and extension.
constexpr std::uint16_t kServicioAndEquipamientoChecks[] = {1, 2, 3, 5, 6, 7, 8, 16, 18, 19};
constexpr std::uint16_t kDirectorAndResponsableChecks[] = {1,  2,  3,  5,  6,  7,  8,  10, 11, 12,
                                                           13, 14, 15, 16, 17, 18, 19, 20, 21};

// flag selects the type's member of SupplierTypeFlags; codes views one of the static lists above.
struct TypeChecks {
    bool SupplierTypeFlags::*flag;
    std::span<const std::uint16_t> codes;
};

// In the order the types run.
constexpr TypeChecks kTypeChecks[] = {
    {&SupplierTypeFlags::obra, kObraChecks},
    {&SupplierTypeFlags::servicio, kServicioAndEquipamientoChecks},
    {&SupplierTypeFlags::equipamiento, kServicioAndEquipamientoChecks},
    {&SupplierTypeFlags::director, kDirectorAndResponsableChecks},
    {&SupplierTypeFlags::responsable, kDirectorAndResponsableChecks},
};

// Linear search over the 21 entries; constexpr so the static_assert can call it, and nullptr for
// an uncatalogued code.
constexpr const Check* findCheck(std::uint16_t code) {
    for (const Check& check : kCatalogue) {
        if (check.code == code) {
            return &check;
        }
    }
    return nullptr;
}

// Any code in a type's list missing from kCatalogue makes this false and fails the build.
constexpr bool everyTypesCheckIsCatalogued() {
    for (const TypeChecks& type : kTypeChecks) {
        for (const std::uint16_t code : type.codes) {
            if (findCheck(code) == nullptr) {
                return false;
            }
        }
    }
    return true;
}
static_assert(everyTypesCheckIsCatalogued());

}  // namespace

// With no flag set the result is empty. With obra and servicio set and DENOMINACION blank, code 2
// is listed twice: first from obra's checks, then from servicio's.
std::vector<ValidationError> validateTrackRecord(const AntecedentesTecnicosRecord& work,
                                                 const SupplierTypeFlags& types) {
    std::vector<ValidationError> failed;
    for (const TypeChecks& type : kTypeChecks) {
        if (!(types.*type.flag)) {
            continue;
        }
        for (const std::uint16_t code : type.codes) {
            // Never null: the static_assert above found every code of kTypeChecks in the
            // catalogue.
            const Check& check = *findCheck(code);
            if (check.fails(work)) {
                failed.push_back(
                    {check.code, std::string(check.label), std::string(check.message)});
            }
        }
    }
    return failed;
}

}  // namespace zev
