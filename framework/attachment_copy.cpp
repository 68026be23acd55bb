#include "framework/attachment_copy.h"

#include "framework/attachment_settings.h"
#include "runtime/core/bindings.h"
#include "runtime/core/current_folder.h"
#include "runtime/core/file_replace.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

constexpr std::size_t kExtensionChars = 20;
constexpr const char* kTitle = "Adjuntos";

void tell(ErrorManager& errors, const std::string& text, MessageIcon icon) {
    errors.DisplayMessage(text, kTitle, icon, kButtonOk, kButtonOk, 0);
}

// Why `stored` cannot be kept whole by a field of `capacity` characters; empty when it can.
std::string whyItDoesNotFit(const std::string& stored, std::size_t capacity) {
    const std::string kept = text::fromUtf8(stored);
    if (text::toUtf8(kept) != stored) {
        return "El nombre del adjunto \"" + stored +
               "\" tiene caracteres que el campo no puede guardar. Elija un archivo cuya "
               "extensión no los tenga.";
    }
    if (kept.size() > capacity) {
        return "El nombre del adjunto \"" + stored + "\" no cabe en el campo, que admite " +
               std::to_string(capacity) + " caracteres. Elija un archivo de extensión más corta.";
    }
    return {};
}

// The chosen file as this thread sees it: a relative name is in the thread's current folder.
std::filesystem::path chosenFile(const std::string& chosen) {
    const std::filesystem::path path(chosen);
    return path.is_absolute() ? path : currentFolder() / path;
}

// Copies the chosen file to `copy`, making its folder when missing; a failure is shown.
bool copied(ErrorManager& errors, const std::string& chosen, const std::filesystem::path& copy) {
    std::error_code error;
    std::filesystem::create_directories(copy.parent_path(), error);
    if (error) {
        tell(errors,
             "No se pudo crear la carpeta de adjuntos " + copy.parent_path().string() + ": " +
                 error.message() + ".",
             MessageIcon::Error);
        return false;
    }
    if (const auto failed = replaceFileWithCopy(chosenFile(chosen), copy)) {
        tell(errors,
             "No se pudo copiar " + chosen + " en " + copy.string() + ": " + failed.message() +
                 ". El adjunto no cambió.",
             MessageIcon::Error);
        return false;
    }
    return true;
}

// The chosen file's extension as the copy's name keeps it.
std::string_view extensionOf(std::string_view chosen) {
    const std::size_t slash = chosen.find_last_of("\\/");
    const std::string_view name =
        slash == std::string_view::npos ? chosen : chosen.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? name : name.substr(dot + 1);
    return text::firstChars(extension, kExtensionChars);
}

// The copy's name, or, when another record keeps that one, the first of its numbered names
// ("-2", "-3", ... before the tag's closing "." and the extension) that none keeps.
std::string freeName(const Attachment& attachment, std::string_view chosen) {
    std::string name = attachmentName(attachment.rut, attachment.tag, chosen);
    if (!attachment.takenByAnother) {
        return name;
    }
    const std::string_view extension = extensionOf(chosen);
    std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
    const std::string_view dot = stem.ends_with('.') ? "." : "";
    stem.remove_suffix(dot.size());
    const std::string base(stem);
    const std::string closing = std::string(dot) + std::string(extension);
    for (int copy = 2; attachment.takenByAnother(std::string(kAttachmentPrefix) + name); ++copy) {
        name = base + "-" + std::to_string(copy) + closing;
    }
    return name;
}

}  // namespace

std::string attachmentName(std::string_view rut, std::string_view tag, std::string_view chosen) {
    std::string result(text::clip(rut));
    result += tag;
    result += extensionOf(chosen);
    return result;
}

AttachedFile attachFile(ErrorManager& errors, FileSelector& selector, const Attachment& attachment,
                        const std::filesystem::path& folder) {
    AttachedFile result;
    const auto field = Bindings::ofThisThread().find(attachment.field);
    if (!field || field->textCapacity() == 0) {
        tell(errors,
             "El adjunto no puede guardarse: el campo " + attachment.field +
                 " no es un texto de esta ventana.",
             MessageIcon::Error);
        result.level = Level::ProgramError;
        return result;
    }
    if (text::clip(attachment.rut).empty()) {
        // Every company's copy would have the same name, and one would replace another's.
        tell(errors,
             "Escriba el RUT antes de adjuntar un archivo: la copia se guarda con el RUT en su "
             "nombre.",
             MessageIcon::Warning);
        result.level = Level::Reported;
        return result;
    }
    const std::string chosen = selector.Ask(true);
    if (selector.dialogCancelled || chosen.empty()) {
        return result;
    }
    const std::string name = freeName(attachment, chosen);
    const std::string stored = std::string(kAttachmentPrefix) + name;
    result.level = Level::Reported;
    if (const std::string problem = whyItDoesNotFit(stored, field->textCapacity());
        !problem.empty()) {
        tell(errors, problem, MessageIcon::Warning);
        return result;
    }
    const std::filesystem::path copy = folder / name;
    if (!copied(errors, chosen, copy)) {
        return result;
    }
    field->write(Value::text(stored));
    result = {Level::Done, stored, copy};
    return result;
}

}  // namespace zev
