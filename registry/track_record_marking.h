#pragma once
// Which fields of the track-record form are mandatory for the company's supplier types, and their
// colour: light grey while mandatory, white otherwise.

#include "dictionary/tables/antecedentes_tecnicos.h"
#include "registry/supplier_type_flags.h"
#include "runtime/ui/window.h"

namespace zev {

inline constexpr Rgb kMandatoryBackground{199, 199, 199};
inline constexpr Rgb kOptionalBackground{255, 255, 255};

// Gives every field the marking covers its colour for `types` and the work as it stands (the
// reception date is mandatory once the work is finished or closed). On the window's thread.
void markMandatoryTrackRecordFields(Window& window, const SupplierTypeFlags& types,
                                    const AntecedentesTecnicosRecord& work);

}  // namespace zev
