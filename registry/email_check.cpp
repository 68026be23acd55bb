#include "registry/email_check.h"

#include "runtime/core/text.h"

namespace zev {

std::optional<std::string_view> emailProblem(std::string_view email) {
    if (text::clip(email).empty()) {
        return std::nullopt;
    }
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos) {
        return "Falta el: @";
    }
    if (at == 0) {
        return "El @ no puede ser el primer caracter.";
    }
    // Only the first "." after the "@" counts: it may be neither its first nor its last character.
    const std::string_view domain = text::clip(email.substr(at + 1));
    const std::size_t dot = domain.find('.');
    if (dot == std::string_view::npos) {
        return "Falta el: . despues del @";
    }
    if (dot == 0) {
        return "El . no puede ser el primer caracter despues del @";
    }
    if (dot + 1 == domain.size()) {
        return "El . no puede ser el ultimo caracter";
    }
    return std::nullopt;
}

}  // namespace zev
