/*
 * Supplies the definitions of the two plain BIM record forms: each has its own table and fields,
 * and a five-position number in the copy's name.
 */
#include "bim/bim_record_forms.h"

#include "bim/window_layouts.h"

namespace zev {

const BimRecordFormDefinition& referenceFormDefinition() {
    // Built on the first call; the reference stays valid for the program's life, as the registered
    // procedures require.
    static const BimRecordFormDefinition form{
        "FichaRefTecBIM",
        layouts::FichaRefTecBIM,
        "RefTecnicaBIM",
        "?RTB:TEXTO",
        "RTB:ADJUNTO",
        "Archivo Adjunto",
        "-RTBIM-",
        "RTB:ID",
        5,
    };
    return form;
}

const BimRecordFormDefinition& trackRecordFormDefinition() {
    static const BimRecordFormDefinition form{
        "FichaAntetecBIM",
        layouts::FichaAntetecBIM,
        "AnteTecBIM",
        "?ATB:TEXTO",
        "ATB:ADJUNTO",
        "Antecedentes Tecnicos",
        "-ATBIM-",
        "ATB:ID",
        5,
    };
    return form;
}

}  // namespace zev
