/*
 * Runs one BIM record form over a window controller. Init registers the procedure, opens the
 * definition's table as the primary one, sets the request's actions, numbers an insert and
 * prepares an update, then calls beforeOpen and opens the window. The look-up button asks
 * describeAttachment for the copy's name, copies the chosen file and calls attachmentChanged on
 * success. Release undoes Init's registration once, guarded by entered_.
 */
#include "bim/bim_record_form.h"

#include "bim/attachment_tag.h"
#include "bim/form_buttons.h"
#include "bim/read_only_form.h"
#include "dictionary/thread_tables.h"
#include "framework/file_selector.h"
#include "runtime/ui/window_layout.h"

namespace zev {
namespace {

// Change, Delete and any other request fall to "Cambia". A delete never opens the window, so in
// practice only a change shows this title.
const char* titleFor(Request request) {
    switch (request) {
        case Request::View:
            return "Consulta";
        case Request::Insert:
            return "Agrega";
        default:
            return "Cambia";
    }
}

}  // namespace

BimRecordForm::BimRecordForm(ErrorManager& errors, const BimRecordFormDefinition& definition,
                             std::filesystem::path attachmentFolder)
    : WindowController(errors),
      definition_(definition),
      attachmentFolder_(std::move(attachmentFolder)) {}

Level BimRecordForm::Init() {
    WindowController::Init();
    errors.EnterProcedure(definition_.procedure);
    RelationManager& table = ThreadTables::current().relations(definition_.table);
    // Set before the open, so that Release closes the table and leaves the procedure even when
    // Open fails and Init returns early.
    entered_ = true;
    if (const Level level = table.Open(); level != Level::Done) {
        return level;
    }
    primary = &table;
    if (request == Request::View) {
        insertAction = 1;
        deleteAction = 1;
        changeAction = 1;
        cancelAction = 0;
    } else {
        changeAction = 2;
        cancelAction = kCancelAsks;
        // The number names the attachment before the record is saved.
        if (request == Request::Insert && !records().AutoIncDone() &&
            records().AssignAutoNumber() != Level::Done) {
            return kEndLoop;
        }
        // A delete is carried out here, and the window never shows.
        if (const Level level = PrepareUpdate(); level != Level::Done) {
            return level;
        }
    }
    // The record is loaded by this point, so a subclass's hook sees its fields before any control
    // is built.
    beforeOpen();
    openWindow();
    return Level::Done;
}

void BimRecordForm::openWindow() {
    Open(windowFromLayout(definition_.layout));
    window().setTitle(titleFor(request));
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    AttachToolbar(toolbar_);
    firstField = window().control(definition_.firstField);
    // A view has no OK control of its own; its OK button is handled in OnAccepted, which closes
    // the window.
    okControl = request == Request::View ? 0 : window().control(kOkButton);
    AddCancelButton(window().control(kCancelButton));
    if (request == Request::View) {
        showReadOnly(window(), {kOkButton, kCancelButton});
    }
    RegisterKeys();
}

Level BimRecordForm::Release() {
    if (!dead && entered_) {
        ThreadTables::current().relations(definition_.table).Close();
        errors.LeaveProcedure(definition_.procedure);
        entered_ = false;
    }
    return WindowController::Release();
}

Level BimRecordForm::OnAccepted(const Event& event) {
    if (event.control == window().control(kAttachmentButton)) {
        lookUpAttachment();
        return kHandled;
    }
    if (request == Request::View && event.control == window().control(kOkButton)) {
        window().post(kEventCloseWindow);
        return kHandled;
    }
    return WindowController::OnAccepted(event);
}

std::string BimRecordForm::fieldText(std::string_view field) {
    return Bindings::ofThisThread().find(field)->read().asText();
}

std::optional<Attachment> BimRecordForm::describeAttachment() {
    // The RUT field is named from the buffer's prefix: a prefix of RTB gives "RTB:RUT".
    const std::string rutField = std::string(records().Buffer().layout().prefix()) + ":RUT";
    // The number is read as a double, and the cast truncates it toward zero before it goes into
    // the tag.
    const auto number = static_cast<std::int64_t>(
        Bindings::ofThisThread().find(definition_.numberField)->read().asNumber());
    return Attachment{definition_.attachmentField, fieldText(rutField),
                      bimAttachmentTag(definition_.marker, number, definition_.numberPositions)};
}

void BimRecordForm::lookUpAttachment() {
    FileSelector selector;
    selector.Init();
    selector.windowTitle = definition_.dialogTitle;
    selector.SetMask("All Files", "*.*");
    const std::optional<Attachment> attachment = describeAttachment();
    // Nothing is copied when no attachment is described, and attachmentChanged runs only when the
    // copy reports Done.
    if (attachment &&
        attachFile(errors, selector, *attachment, attachmentFolder_).level == Level::Done) {
        attachmentChanged();
    }
    // The window is redrawn whether or not the copy happened.
    window().display();
}

Response runBimRecordForm(ErrorManager& errors, const BimRecordFormDefinition& definition,
                          const std::filesystem::path& attachmentFolder, Request request) {
    // The form lives on this stack frame for the whole of Execute's run. `definition` is held by
    // reference, so it must outlive the call.
    BimRecordForm form(errors, definition, attachmentFolder);
    form.request = request;
    return form.Execute();
}

}  // namespace zev
