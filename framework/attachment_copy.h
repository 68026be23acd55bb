#pragma once
// A form's file button: the user picks a file through the file selector, the file is copied into
// the attachment folder under a standard name built from the record's RUT, and the bound field
// receives the canonical text of the copy, C:\ZEV\Adjuntos\<name> (see attachment_settings.h).
//
// Nothing changes unless the copy is made: a record without a RUT is told to give one first (its
// copy would take another company's name); a cancelled dialog leaves the field as it was; a copy
// that fails, or whose text would not fit the field whole, is shown to the user and leaves the
// field and any earlier copy as they were.
//
// Runs on the form's thread, whose bindings hold the field.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "framework/error_manager.h"
#include "framework/file_selector.h"
#include "framework/level.h"

namespace zev {

// The copy's name: `rut` without its trailing blanks, then `tag`, then the chosen file's
// extension. The file's name is what follows the last "\" or "/" of `chosen`, its extension
// what follows the last "." of the name (the whole name when it has none), kept to 20
// characters.
std::string attachmentName(std::string_view rut, std::string_view tag, std::string_view chosen);

struct Attachment {
    std::string field;  // the bound field that keeps the attachment ("EMP:ANEXOCERTIFICADOBPS")
    std::string rut;    // the record's RUT
    std::string tag;    // what the form puts between the RUT and the extension ("-bps.")
    // When given: whether another record already keeps the canonical text `stored`. A name taken
    // that way becomes the first one free of "-2", "-3", ... put before the extension, so the
    // copy never replaces another record's file.
    std::function<bool(std::string_view stored)> takenByAnother = {};
};

struct AttachedFile {
    // Done: copied, and the field holds `stored`. Cancelled: the dialog was cancelled.
    // Reported: the copy was refused or failed and the user was told. ProgramError: the field
    // is not bound on this thread (also told).
    Level level = Level::Cancelled;
    std::string stored;          // the canonical text written into the field
    std::filesystem::path copy;  // the copy in the attachment folder
};

// Asks for the file through `selector` (the thread's current folder is kept), then copies it to
// `folder` (made when missing) as attachmentName(rut, tag, chosen file), or the first name free
// of another record's, replacing a copy of that name only once the new one is complete.
AttachedFile attachFile(ErrorManager& errors, FileSelector& selector, const Attachment& attachment,
                        const std::filesystem::path& folder);

}  // namespace zev
