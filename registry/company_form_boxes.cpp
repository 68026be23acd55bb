// The company form's own rules on its first tabs: the supplier-type boxes, the representatives'
// identity documents, the logo, the e-mail address, the attachments and the help.

#include <mutex>

#include "common/help_window.h"
#include "dictionary/globals.h"
#include "dictionary/tables/lookups.h"
#include "dictionary/thread_tables.h"
#include "framework/attachment_copy.h"
#include "framework/attachment_settings.h"
#include "framework/file_selector.h"
#include "registry/company_attachments.h"
#include "registry/company_form.h"
#include "registry/company_types.h"
#include "registry/email_check.h"
#include "registry/logo_size.h"
#include "registry/mandatory_marking.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

constexpr std::string_view kHelpTopic = "General";

// Each representative's choice of identity document and the two numbers it chooses between.
struct IdentityDocument {
    std::string_view option;
    std::string_view cedulaPrompt;
    std::string_view cedula;
    std::string_view passportPrompt;
    std::string_view passport;
};
constexpr IdentityDocument kIdentityDocuments[] = {
    {"EMP:CIPASRL", "?PromptCedulaRL", "?EMP:CEDULAIDENTIDADRL", "?PromptPasaporteRL",
     "?EMP:PASAPORTERL"},
    {"EMP:CIPASRT", "?PromptCedulaRT", "?EMP:CEDULAIDENTIDADRT", "?PromptPasaporteRT",
     "?EMP:PASAPORTERT"},
};

}  // namespace

// The company type flags and the mandatory fields follow the boxes; "BIM" keeps the four kinds
// it excludes from being ticked.
void CompanyForm::applyTypeBoxes() {
    const EmpresasRecord& record = company();
    setCompanyTypeFlags(record);
    const bool bim = record.OTROS == 1;
    for (const CompanyTypeBox& box : kCompanyTypeBoxes) {
        if ((box.type & kTypesBimExcludes) != 0) {
            window().setDisabled(controlNamed(box.control), bim);
        }
    }
    markMandatoryFields(window(), companyTypes(record));
}

// A box the person clicked. OK accepting every field in turn clicks none.
void CompanyForm::typeBoxClicked(int control) {
    if (window().validating()) {
        return;
    }
    if (control == controlNamed("?EMP:OTROS")) {
        // Ticked or not, a BIM company's line of business does not apply.
        ThreadTables::current().record<GiroRecord>("Giro").CODIGO = kBimGiroCode;
        company().GIRO = kBimGiro;
    }
    applyTypeBoxes();
    Reset();
}

// Each representative shows the number of the document chosen: the identity card's for
// "Cedula", the passport's otherwise.
void CompanyForm::showIdentityDocuments() {
    for (const IdentityDocument& document : kIdentityDocuments) {
        const std::string chosen = Bindings::ofThisThread().find(document.option)->read().asText();
        const bool cedula = text::clip(chosen) == "Cedula";
        for (std::string_view control : {document.cedulaPrompt, document.cedula}) {
            window().setHidden(controlNamed(control), !cedula);
        }
        for (std::string_view control : {document.passportPrompt, document.passport}) {
            window().setHidden(controlNamed(control), cedula);
        }
    }
}

// The logo the record names, in the attachment folder, shrunk to fit its box; hidden while
// there is none to show.
void CompanyForm::showLogo() {
    Window& shown = window();
    const int image = controlNamed("?ImagenLogo");
    const std::string logo = company().LOGO.str();
    if (!logo.empty()) {
        shown.setValue(image, attachmentFile(logo, attachmentFolder_).string());
    }
    const auto natural = logo.empty() ? std::nullopt : shown.imageSize(image);
    if (!natural) {
        shown.setHidden(image, true);
        return;
    }
    resizer_.KeepSize(image, logoSize(*natural));
    shown.setHidden(image, false);
}

// A mistyped address is pointed out; it stays as typed.
void CompanyForm::checkEmail() {
    if (const auto problem = emailProblem(company().EMAIL.str())) {
        errors.MessageBox(*problem, "", MessageIcon::None, kButtonOk, kButtonOk, 0);
    }
}

void CompanyForm::attach(int button) {
    const std::string& name = window().describe(button)->name;
    for (const CompanyAttachment& attachment : kCompanyAttachments) {
        if (name != attachment.button) {
            continue;
        }
        FileSelector selector;
        selector.Init();
        selector.windowTitle = attachment.title;
        selector.clearOnCancel = true;
        if (attachment.anyFile) {
            selector.SetMask("All Files", "*.*");
        } else {
            selector.SetMask("Imagenes", "*.jpg");
            selector.AddMask("Adjuntos", "*.pdf");
        }
        // The copy is named after the RUT's digits, without the blanks its entry puts before
        // a short one.
        const std::string rut(text::clipLeft(company().RUT.str()));
        const AttachedFile attached = attachFile(
            errors, selector, {std::string(attachment.field), rut, std::string(attachment.tag)},
            attachmentFolder_);
        window().display(controlNamed("?" + std::string(attachment.field)));
        if (attached.level == Level::Done && attachment.field == "EMP:LOGO") {
            showLogo();
        }
        return;
    }
}

void CompanyForm::showHelp() {
    {
        const std::lock_guard lock(GlobalValues::lock());  // the help window of a thread reads it
        GlobalValues::values().CLAVEAYUDA = kHelpTopic;
    }
    startHelpWindow(errors);
}

}  // namespace zev
