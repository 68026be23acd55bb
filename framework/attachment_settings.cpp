/*
 * Reads the attachment folder and program from the configuration's [Adjuntos] section, with
 * defaults when empty, and maps a stored attachment text back to a file under a given folder.
 */
#include "framework/attachment_settings.h"

#include <cstdlib>

#include "runtime/core/text.h"

namespace zev {
namespace {

std::filesystem::path defaultFolder() {
    const char* home = std::getenv("HOME");
    // With HOME unset the folder is relative: ./ZEV/Adjuntos.
    return std::filesystem::path(home != nullptr ? home : ".") / "ZEV" / "Adjuntos";
}

// Folder parts may be written with either separator.
std::string withSlashes(std::string_view text) {
    std::string path(text);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

}  // namespace

AttachmentSettings attachmentSettings(IniManager& configuration) {
    AttachmentSettings settings;
    const std::string folder = configuration.FetchQuiet("Adjuntos", "Carpeta", "");
    // Backslashes become slashes, so a configured C:\X\Y is used as the path C:/X/Y.
    settings.folder = folder.empty() ? defaultFolder() : std::filesystem::path(withSlashes(folder));
    settings.program = configuration.FetchQuiet("Adjuntos", "Programa", "");
    if (settings.program.empty()) {
        settings.program = "ftpmulti";
    }
    return settings;
}

std::filesystem::path attachmentFile(std::string_view stored, const std::filesystem::path& folder) {
    const std::string_view clipped = text::clip(stored);
    const std::string path = withSlashes(clipped);
    const std::string prefix = withSlashes(kAttachmentPrefix);
    // Both sides use slashes and the comparison ignores case; because of the strict >, a text
    // equal to the prefix alone is not mapped.
    if (path.size() > prefix.size() &&
        text::equalsIgnoringAsciiCase(std::string_view(path).substr(0, prefix.size()), prefix)) {
        return folder / path.substr(prefix.size());
    }
    // Any other text is returned clipped, with its own separators.
    return std::filesystem::path(clipped);
}

}  // namespace zev
