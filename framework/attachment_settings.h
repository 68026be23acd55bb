#pragma once
// Where the attachments live on this machine, and the program that uploads them: zev.INI's
// [Adjuntos] Carpeta= (~/ZEV/Adjuntos/ by default) and Programa= (ftpmulti by default).
//
// Fields keep the canonical text C:\ZEV\Adjuntos\<name> of an attachment, which is what the
// agency receives; whenever the program opens or shows the file it maps that prefix to the
// attachment folder through attachmentFile().

#include <filesystem>
#include <string>
#include <string_view>

#include "framework/ini_manager.h"

namespace zev {

inline constexpr std::string_view kAttachmentPrefix = "C:\\ZEV\\Adjuntos\\";

struct AttachmentSettings {
    std::filesystem::path folder;
    std::string program;
};

AttachmentSettings attachmentSettings(IniManager& configuration);

// The file on this machine that a field's attachment text names. A text under the canonical
// prefix (its case and its separators, "\" or "/", as they come) is that name in `folder`; any
// other text is taken as a path of this machine.
std::filesystem::path attachmentFile(std::string_view stored, const std::filesystem::path& folder);

}  // namespace zev
