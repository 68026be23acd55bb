#pragma once
// "Adjuntos": starts the outside program that uploads the attachment files, in the attachment
// folder, without waiting for it.

#include "framework/ini_manager.h"

namespace zev {

// Runs the upload program in the attachment folder (made when missing). The thread's current
// folder is the same afterwards, even when the program could not be started; then the system's
// reason is shown.
void runAttachmentUpload(IniManager& configuration);

}  // namespace zev
