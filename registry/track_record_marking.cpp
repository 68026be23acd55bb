/*
 * Colours each field of the track-record form by whether the company's supplier types make it
 * mandatory. The six general contract fields are grey when any of the flags obra, servicio,
 * equipamiento, director or responsable is set. The nine works fields are grey only for obra,
 * director or responsable. The reception date is grey for any of the five once the work counts as
 * received.
 */
#include "registry/track_record_marking.h"

#include <string_view>

#include "runtime/core/text.h"

namespace zev {
namespace {

// Mandatory for every supplier type but BIM.
constexpr std::string_view kAnyTypeFields[] = {
    "?ANT:DENOMINACION",  "?ANT:CONTRATANTE",   "?ANT:PLAZOCONTRACTUAL",
    "?ANT:FECHACONTRATO", "?ANT:VALORCONTRATO", "?ANT:ESTADO",
};
// Mandatory for works, directors of works and technical representatives.
constexpr std::string_view kWorksFields[] = {
    "?ANT:PROPIETARIO",          "?ANT:MONTOIMPONIBLE", "?ANT:AREAINVOLUCRADA",
    "?ANT:CARACTECNICAS",        "?ANT:COMPLEJIDAD",    "?ANT:ROL",
    "?ANT:CONTRATISTAPRINCIPAL", "?ANT:TECNICO",        "?ANT:AMPLIACION",
};
constexpr std::string_view kReceptionField = "?ANT:FECHARECEPCION";

// A field that is not mandatory is set back to white, so calling again after the types or the
// state change also clears an earlier grey.
void mark(Window& window, std::string_view name, bool mandatory) {
    window.setBackground(window.control(name),
                         mandatory ? kMandatoryBackground : kOptionalBackground);
}

// Only these two states make the reception date mandatory; any other state, blank included, leaves
// it optional.
bool received(const AntecedentesTecnicosRecord& work) {
    return text::equal(work.ESTADO.raw(), "Finalizada") ||
           text::equal(work.ESTADO.raw(), "Cerrada");
}

}  // namespace

void markMandatoryTrackRecordFields(Window& window, const SupplierTypeFlags& types,
                                    const AntecedentesTecnicosRecord& work) {
    const bool anyType =
        types.obra || types.servicio || types.equipamiento || types.director || types.responsable;
    const bool works = types.obra || types.director || types.responsable;
    for (const std::string_view field : kAnyTypeFields) {
        mark(window, field, anyType);
    }
    for (const std::string_view field : kWorksFields) {
        mark(window, field, works);
    }
    // Example: a servicio-only company with a work in state "Cerrada" gets the general fields and
    // the reception date grey and the works fields white.
    mark(window, kReceptionField, anyType && received(work));
}

}  // namespace zev
