#pragma once
// One failed check of a form's validation: the row it becomes in the validation error table
// AuxErrores and in the form's error list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zev {

struct ValidationError {
    std::uint16_t code = 0;  // AER:ID: which check failed; each form's checks have their codes
    std::string label;       // AER:CAMPO: the field concerned, in 20 characters
    std::string message;     // AER:DESCRIPCION: what is missing; stored in 40 characters

    bool operator==(const ValidationError&) const = default;
};

// The row the person chose in an error list, by a double click or Enter on it: the form then
// stays open, with the focus on the control the row's code names. Nothing when they left the
// list by "&Salir" or its close box: the form goes on with its completion.
using ErrorListChoice = std::optional<ValidationError>;

// AER:CAMPO and AER:DESCRIPCION hold these many characters; longer texts are stored cut.
inline constexpr std::size_t kErrorLabelChars = 20;
inline constexpr std::size_t kErrorMessageChars = 40;

}  // namespace zev
