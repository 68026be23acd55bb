#pragma once
// The buttons every BIM form's layout names.

namespace zev {

inline constexpr const char* kOkButton = "?Aceptar";
inline constexpr const char* kCancelButton = "?Cancelar";
// The file look-up button of the forms whose record keeps an attachment.
inline constexpr const char* kAttachmentButton = "?BuscarAdjunto";

}  // namespace zev
