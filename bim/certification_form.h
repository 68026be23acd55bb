#pragma once
// "FichaCertificacionesBIM": the certification of one of the company's professionals. Besides
// what every BIM record form does (bim_record_form.h):
// - OK refuses a certification whose type is neither "Nacional" nor "Internacional";
// - the copy of its attachment is named after the professional's identity number, and when
//   another certification of the company keeps that name already it takes the first numbered
//   one free ("-2", "-3", ... before the extension), so one professional's certifications never
//   replace each other's file;
// - a certification saved without a file keeps its key's number in CBM:ARCHIVO, where the table
//   numbers it: the form shows no attachment then (L:ARCHIVO stays blank), and keeps the number
//   stored unless a file or a path is given.

#include <optional>
#include <string>
#include <vector>

#include "bim/bim_record_form.h"
#include "runtime/core/record.h"

namespace zev {

#define ZEV_CERTIFICATION_SHOWN_FIELDS(F) F(ARCHIVO, Text, 150)
ZEV_DECLARE_RECORD(CertificationShownRecord, "L", ZEV_CERTIFICATION_SHOWN_FIELDS, ZEV_NO_MEMOS)

const BimRecordFormDefinition& certificationFormDefinition();

// What the attachment entry shows of `stored`: nothing for the key's number alone.
std::string shownAttachment(std::string_view stored);

class CertificationForm : public BimRecordForm {
public:
    CertificationForm(ErrorManager& errors, std::filesystem::path attachmentFolder);

    // Also shows the stored attachment again.
    void Reset(bool force = false) override;
    Level OnAccepted(const Event& event) override;
    Level OnCompleted() override;

protected:
    void beforeOpen() override;
    std::optional<Attachment> describeAttachment() override;
    void attachmentChanged() override;

private:
    // The attachment texts the company's other certifications keep; nothing when they could not
    // be read (the user was told).
    std::optional<std::vector<std::string>> attachmentsOfOthers();
    void showStoredAttachment();
    void keepTypedAttachment();

    RecordBuffer<CertificationShownRecord> shown_;
    TablePosition self_;  // the certification's own record, empty before it is stored
};

// Runs the form for `request` on the calling thread: its response.
Response runCertificationForm(ErrorManager& errors, const std::filesystem::path& attachmentFolder,
                              Request request);

}  // namespace zev
