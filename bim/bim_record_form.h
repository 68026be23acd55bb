#pragma once
// The forms of the records that hang from a company's BIM data: its BIM references
// ("FichaRefTecBIM"), track-record entries ("FichaAntetecBIM") and the certifications of its
// professionals ("FichaCertificacionesBIM"). The company form's lists run them by number with the
// insert, change, delete or view request, the record in the table's buffer (for an insert,
// primed with the company's RUT).
//
// A new record is numbered within its company when the form opens, unless its list did so: the
// number names its attachment before it is saved, and leaving without saving gives it back. The
// look-up button copies the chosen file into the attachment folder under a name built from the
// RUT, the form's marker and the record's number (framework/attachment_copy.h). A delete asks,
// deletes and never shows the window; a view shows the record read-only and OK closes it.
//
// A form runs on its caller's thread, with that thread's tables.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "framework/attachment_copy.h"
#include "framework/toolbar_manager.h"
#include "framework/window_controller.h"
#include "framework/window_resizer.h"

namespace zev {

struct BimRecordFormDefinition {
    std::string procedure;  // registered with the error manager while the form runs
    std::string_view layout;
    std::string table;            // by label: "RefTecnicaBIM"
    std::string firstField;       // the control the form starts at: "?RTB:TEXTO"
    std::string attachmentField;  // the field the look-up button fills: "RTB:ADJUNTO"
    std::string dialogTitle;      // the file dialog's: "Archivo Adjunto"
    std::string marker;           // in the copy's name after the RUT: "-RTBIM-"
    std::string numberField;      // the number in the copy's name: "RTB:ID"
    int numberPositions = 0;      // written right-aligned in this many positions
};

class BimRecordForm : public WindowController {
public:
    // `definition` must outlive the form; `attachmentFolder` is where attachments are copied.
    BimRecordForm(ErrorManager& errors, const BimRecordFormDefinition& definition,
                  std::filesystem::path attachmentFolder);

    Level Init() override;
    Level Release() override;
    Level OnAccepted(const Event& event) override;

protected:
    // Once the record is loaded, before the window opens.
    virtual void beforeOpen() {}
    // The copy the look-up button makes: into the form's field, named after the record's RUT
    // and the form's tag. Nothing, when the form could not tell (and told the user why).
    virtual std::optional<Attachment> describeAttachment();
    // After the look-up button changed the attachment field.
    virtual void attachmentChanged() {}

    FileManager& records() { return primaryFile(); }
    // The text of a field of the form's record, or of the thread's values.
    static std::string fieldText(std::string_view field);

private:
    void openWindow();
    void lookUpAttachment();

    const BimRecordFormDefinition& definition_;
    std::filesystem::path attachmentFolder_;
    ToolbarManager toolbar_;
    WindowResizer resizer_;
    bool entered_ = false;  // the procedure is registered and its table open
};

// Runs the form of `definition` for `request` on the calling thread: its response.
Response runBimRecordForm(ErrorManager& errors, const BimRecordFormDefinition& definition,
                          const std::filesystem::path& attachmentFolder, Request request);

}  // namespace zev
