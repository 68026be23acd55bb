/*
 * Extends the BIM record form for certifications. A shown copy of the attachment is bound for the
 * entry, and typing is written back to CBM:ARCHIVO unless it is a blank left over the key's
 * number. OnCompleted refuses an unknown type. describeAttachment adds a check against the names
 * the company's other certifications keep, read by walking the RUT-and-type key around the form's
 * own position.
 */
#include "bim/certification_form.h"

#include <algorithm>

#include "bim/window_layouts.h"
#include "dictionary/tables/bim.h"
#include "dictionary/thread_tables.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

// Serves both as the definition's first field and as the control selected when the type is
// refused.
constexpr const char* kTypeControl = "?CBM:TIPO";
constexpr const char* kShownAttachment = "?L:ARCHIVO";
constexpr const char* kTypes[] = {"Nacional", "Internacional"};
constexpr std::uint16_t kRetrievalError = 1;

CertificacionBIMRecord& certification() {
    return ThreadTables::current().record<CertificacionBIMRecord>("CertificacionBIM");
}

// The table numbers a certification's attachment component: alone, those digits are the
// number, never a file.
bool isKeyNumber(std::string_view stored) {
    const std::string_view clipped = text::clip(stored);
    // For example, "00042" counts as a key number and "a.pdf" does not; an empty text never does.
    return !clipped.empty() &&
           std::all_of(clipped.begin(), clipped.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const BimRecordFormDefinition& certificationFormDefinition() {
    // The number in the copy's name is the professional's CBM:CEDULA in nine positions, so the
    // copies follow the person rather than the record.
    static const BimRecordFormDefinition form{
        "FichaCertificacionesBIM",
        layouts::FichaCertificacionesBIM,
        "CertificacionBIM",
        kTypeControl,
        "CBM:ARCHIVO",
        "Certificaciones",
        "-CERBIM-",
        "CBM:CEDULA",
        9,
    };
    return form;
}

std::string shownAttachment(std::string_view stored) {
    return isKeyNumber(stored) ? std::string() : std::string(text::clip(stored));
}

CertificationForm::CertificationForm(ErrorManager& errors, std::filesystem::path attachmentFolder)
    : BimRecordForm(errors, certificationFormDefinition(), std::move(attachmentFolder)) {}

void CertificationForm::beforeOpen() {
    // Binds the L record, so the "?L:ARCHIVO" entry edits shown_ rather than CBM:ARCHIVO directly.
    Bindings::ofThisThread().bindRecord(shown_.ref());
    showStoredAttachment();
    // In a change, or in an insert whose number was already assigned, self_ becomes the form's own
    // record, which attachmentsOfOthers skips. Otherwise self_ stays empty and no record is
    // skipped.
    if (request == Request::Change || records().AutoIncDone()) {
        self_ = records().Position();
    }
}

void CertificationForm::showStoredAttachment() {
    shown_->ARCHIVO = shownAttachment(certification().ARCHIVO.str());
}

void CertificationForm::Reset(bool force) {
    // Skipped before the window exists and while it validates; otherwise the entry is refilled
    // from the stored field before the base reset runs.
    if (hasWindow() && !window().validating()) {
        showStoredAttachment();
    }
    BimRecordForm::Reset(force);
}

// What the person typed is the attachment; the entry left blank over the key's number keeps it.
void CertificationForm::keepTypedAttachment() {
    const std::string typed(text::clip(shown_->ARCHIVO.str()));
    // Stored "17" with a blank entry keeps "17", and a typed "a.pdf" replaces it. Stored "x.pdf"
    // with a blank entry is cleared.
    if (typed.empty() && isKeyNumber(certification().ARCHIVO.str())) {
        return;
    }
    certification().ARCHIVO = typed;
}

Level CertificationForm::OnAccepted(const Event& event) {
    if (event.control == window().control(kShownAttachment)) {
        keepTypedAttachment();
    }
    return BimRecordForm::OnAccepted(event);
}

Level CertificationForm::OnCompleted() {
    const bool writing = request == Request::Insert || request == Request::Change;
    const std::string type(text::clip(certification().TIPO.str()));
    // Only inserts and changes are checked. The clipped type must equal one of the two names
    // exactly, case included, and kHandled keeps the form open on the type control.
    if (writing && std::find(std::begin(kTypes), std::end(kTypes), type) == std::end(kTypes)) {
        errors.MessageBox("Debe especificar tipo de certificacion", "", MessageIcon::None,
                          kButtonOk, kButtonOk, 0);
        window().select(window().control(kTypeControl));
        return kHandled;
    }
    return BimRecordForm::OnCompleted();
}

std::optional<Attachment> CertificationForm::describeAttachment() {
    std::optional<Attachment> attachment = BimRecordForm::describeAttachment();
    // The other certifications are read even when the base gave nothing; if either step fails,
    // nothing is returned.
    const auto others = attachmentsOfOthers();
    if (!attachment || !others) {
        return std::nullopt;
    }
    // The list is copied into the predicate so it outlives this call; names compare ignoring ASCII
    // case.
    attachment->takenByAnother = [kept = *others](std::string_view stored) {
        return std::any_of(kept.begin(), kept.end(), [stored](const std::string& other) {
            return text::equalsIgnoringAsciiCase(other, stored);
        });
    };
    return attachment;
}

void CertificationForm::attachmentChanged() {
    showStoredAttachment();
}

// Read along the RUT and type key from the company's first certification, the form's own
// record and position given back after.
std::optional<std::vector<std::string>> CertificationForm::attachmentsOfOthers() {
    FileManager& file = records();
    if (file.EnsureOpen(UseKind::Write) != Level::Done) {
        return std::nullopt;
    }
    const std::string rut = certification().RUT.str();
    // Saved so the walk leaves the form's record and position as they were; the state is restored
    // whether or not the walk failed.
    int state = file.SaveTableState();
    const std::size_t key = *file.Definition().keyIndex("CBM:CLAVERUTTIPO");
    file.ClearKey(key, 2, 2);
    std::vector<std::string> kept;
    bool failed = file.Driver().setToKeyValue(file.KeyAt(key).driverKey) != kErrorNone;
    if (failed) {
        file.NoteError(kRetrievalError);
        file.RaiseCurrent();
    }
    Level level = Level::Done;
    // The walk stops at the first record with another RUT, so it relies on the key keeping one
    // company's certifications together.
    while (!failed && (level = file.Next()) == Level::Done && certification().RUT.str() == rut) {
        if (file.Position() != self_) {
            kept.push_back(certification().ARCHIVO.str());
        }
    }
    // Reaching the end of the file ends the walk normally; any other result that is not Done
    // counts as a failure.
    failed = failed || (level != Level::Done && !file.AtEnd());
    file.RestoreTableState(state, true);
    if (failed) {
        return std::nullopt;
    }
    return kept;
}

Response runCertificationForm(ErrorManager& errors, const std::filesystem::path& attachmentFolder,
                              Request request) {
    CertificationForm form(errors, attachmentFolder);
    form.request = request;
    return form.Execute();
}

}  // namespace zev
