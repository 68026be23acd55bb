#pragma once
// One failed check of a form's validation: the row it becomes in the validation error table
// AuxErrores and in the form's error list.

#include <cstdint>
#include <string>

namespace zev {

struct ValidationError {
    std::uint16_t code = 0;  // AER:ID: which check failed; each form's checks have their codes
    std::string label;       // AER:CAMPO: the field concerned, in 20 characters
    std::string message;     // AER:DESCRIPCION: what is missing; stored in 40 characters

    bool operator==(const ValidationError&) const = default;
};

// AER:CAMPO and AER:DESCRIPCION hold these many characters; longer texts are stored cut.
inline constexpr std::size_t kErrorLabelChars = 20;
inline constexpr std::size_t kErrorMessageChars = 40;

}  // namespace zev
