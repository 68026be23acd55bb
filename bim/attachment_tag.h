#pragma once
// What the copy of a BIM record's attachment puts between the company's RUT and the file's
// extension: the form's marker, the record's number and a full stop, as in "-RTBIM-    3.".

#include <cstdint>
#include <string>
#include <string_view>

namespace zev {

// `marker`, then `number` right-aligned in `positions` with blanks before it (as the pictures
// n_05 and n_09 write it), then ".". A number wider than its positions is written whole rather
// than as number signs, so two records' copies never take one name for that.
std::string bimAttachmentTag(std::string_view marker, std::int64_t number, int positions);

}  // namespace zev
