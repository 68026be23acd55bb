/*
 * Starts the configured upload program inside the attachment folder without waiting for it. The
 * folder is created first, and the current folder is moved there for the launch and restored
 * afterwards. A failure at either step is shown as an error message.
 */
#include "shell/attachments.h"

#include "dictionary/globals.h"
#include "framework/attachment_settings.h"
#include "runtime/core/current_folder.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/program_launch.h"

namespace zev {

void runAttachmentUpload(IniManager& configuration) {
    const AttachmentSettings settings = attachmentSettings(configuration);
    GlobalValues::values().DIRECTORIOGUARDADO = currentFolder().string();
    // Declared before any change of folder, so the early return below also puts the thread back
    // where it was.
    const CurrentFolderRestorer restore;
    std::error_code error;
    std::filesystem::create_directories(settings.folder, error);
    if (error) {
        showMessage({.title = "Adjuntos",
                     .text = "No se pudo crear la carpeta de adjuntos " + settings.folder.string() +
                             ": " + error.message(),
                     .icon = MessageIcon::Error});
        return;
    }
    setCurrentFolder(settings.folder);
    std::string reason;
    if (!launchProgram(settings.program, currentFolder(), &reason)) {
        showMessage({.title = "Adjuntos",
                     .text = "No se pudo iniciar " + settings.program + ": " + reason,
                     .icon = MessageIcon::Error});
    }
}

}  // namespace zev
