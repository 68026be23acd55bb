#pragma once
// The BIM reference form "FichaRefTecBIM" and the BIM track-record form "FichaAntetecBIM", each
// a BIM record form (bim_record_form.h) over its table, its copies named "-RTBIM-" and "-ATBIM-"
// with the record's number in five positions.

#include "bim/bim_record_form.h"

namespace zev {

const BimRecordFormDefinition& referenceFormDefinition();
const BimRecordFormDefinition& trackRecordFormDefinition();

}  // namespace zev
