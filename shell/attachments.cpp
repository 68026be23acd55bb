#include "shell/attachments.h"

#include <cstdlib>

#include "dictionary/globals.h"
#include "runtime/core/current_folder.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/program_launch.h"

namespace zev {
namespace {

std::filesystem::path defaultFolder() {
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / "ZEV" / "Adjuntos";
}

// Folder parts may be written with either separator.
std::filesystem::path folderFrom(std::string text) {
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    return std::filesystem::path(text);
}

}  // namespace

AttachmentSettings attachmentSettings(IniManager& configuration) {
    AttachmentSettings settings;
    const std::string folder = configuration.FetchQuiet("Adjuntos", "Carpeta", "");
    settings.folder = folder.empty() ? defaultFolder() : folderFrom(folder);
    settings.program = configuration.FetchQuiet("Adjuntos", "Programa", "");
    if (settings.program.empty()) {
        settings.program = "ftpmulti";
    }
    return settings;
}

void runAttachmentUpload(IniManager& configuration) {
    const AttachmentSettings settings = attachmentSettings(configuration);
    GlobalValues::values().DIRECTORIOGUARDADO = currentFolder().string();
    const CurrentFolderRestorer restore;
    std::error_code ignored;
    std::filesystem::create_directories(settings.folder, ignored);
    setCurrentFolder(settings.folder);
    std::string reason;
    if (!launchProgram(settings.program, currentFolder(), &reason)) {
        showMessage({.title = "Adjuntos",
                     .text = "No se pudo iniciar " + settings.program + ": " + reason,
                     .icon = MessageIcon::Error});
    }
}

}  // namespace zev
