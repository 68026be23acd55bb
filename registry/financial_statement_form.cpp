/*
 * Sets up the financial-statement child form and handles its three file buttons. kDefinition gives
 * the shared CompanyChildForm its layout, table, error list, error-control table and marked
 * controls. FailedChecks runs the shared checks only when the works-supplier type is ticked.
 * OnControl takes only the buttons listed in kAttachments and passes them to attach. attach needs
 * a balance date, asks for a file and copies it under a name built from the RUT, the tag and the
 * date. Each call reads the statement from the thread's InformacionFinanciera record; the form
 * does not keep it.
 */
#include "registry/financial_statement_form.h"

#include <span>
#include <string>

#include "dictionary/thread_tables.h"
#include "framework/attachment_copy.h"
#include "framework/file_selector.h"
#include "registry/financial_statement_checks.h"
#include "registry/window_layouts.h"
#include "runtime/core/date_time.h"

namespace zev {
namespace {

// The minimum width of the day number in a copy's name; shorter numbers are padded with zeros.
constexpr std::size_t kDayDigits = 5;

constexpr std::string_view kBalanceDate = "?INF:FECHABALANCE";

// Codes 1 to 10 match the codes checkFinancialStatement raises, each taking the person to the
// field its check tests.
constexpr ErrorControl kErrorControls[] = {
    {1, kBalanceDate},
    {2, "?INF:ACTIVO"},
    {3, "?INF:PATRIMONIO"},
    {4, "?INF:INGOPERAT"},
    {5, "?INF:RESULTADO"},
    {6, "?INF:TIPOINFORME"},
    {7, "?INF:CONTADORFIRMANTE"},
    {8, "?INF:FORMULARIO"},
    {9, "?INF:ANEXOBALANCE"},
    {10, "?INF:ANEXOINFORMECONTADOR"},
};

// Passed to the child form as its marked controls: the same ten fields that the checks cover.
constexpr std::string_view kMarkedControls[] = {
    kBalanceDate,
    "?INF:ACTIVO",
    "?INF:PATRIMONIO",
    "?INF:INGOPERAT",
    "?INF:RESULTADO",
    "?INF:TIPOINFORME",
    "?INF:CONTADORFIRMANTE",
    "?INF:FORMULARIO",
    "?INF:ANEXOBALANCE",
    "?INF:ANEXOINFORMECONTADOR",
};

const ChildFormDefinition kDefinition{
    kFinancialStatementForm,
    layouts::FichaInformacionFinanciera,
    "InformacionFinanciera",
    "Contable",
    kBalanceDate,
    {"Agregar", "Cambiar", "Ver"},
    ErrorList::ErrorInfFinanciera,
    kErrorControls,
    kMarkedControls,
};

struct Filter {
    std::string_view description;
    std::string_view pattern;
};

// The masks are added to the dialog in this order, so the form document lists Excel second, while
// the annexes list PDF second.
constexpr Filter kFormFilters[] = {{"Imagenes", "*.jpg"},
                                   {"Excel", "*.xls;*.xlsx"},
                                   {"Adjuntos", "*.pdf"},
                                   {"Word", "*.doc;*.docx"}};
constexpr Filter kAnnexFilters[] = {{"Imagenes", "*.jpg"},
                                    {"Adjuntos", "*.pdf"},
                                    {"Excel", "*.xls;*.xlsx"},
                                    {"Word", "*.doc;*.docx"}};

// A file button: the dialog it opens, and the field and tag of the copy it makes.
struct StatementAttachment {
    std::string_view button;
    std::string_view field;
    std::string_view title;
    std::string_view tag;
    std::span<const Filter> filters;
};

// The tags differ, so one statement's three documents get different copy names. The field names
// have no "?"; attach adds one to find the control to redisplay.
constexpr StatementAttachment kAttachments[] = {
    {"?BotonFormulario", "INF:FORMULARIO", "Formulario 6351", "-ifform-", kFormFilters},
    {"?BotonBalance", "INF:ANEXOBALANCE", "Balance", "-ifanbal-", kAnnexFilters},
    {"?BotonInformeContador", "INF:ANEXOINFORMECONTADOR", "Informe Contador", "-ifInCon-",
     kAnnexFilters},
};

// Searches for the exact button name and returns nullptr for any other control; OnControl uses
// that to pass the event on.
const StatementAttachment* attachmentOf(std::string_view button) {
    for (const StatementAttachment& attachment : kAttachments) {
        if (button == attachment.button) {
            return &attachment;
        }
    }
    return nullptr;
}

InformacionFinancieraRecord& statement() {
    return ThreadTables::current().record<InformacionFinancieraRecord>("InformacionFinanciera");
}

// What follows the RUT in a copy's name: the tag, then the balance date's day number in at least
// five digits (a later day keeps all of its digits), then the dot before the extension.
std::string copyTag(std::string_view tag, DayNumber balanceDate) {
    // For example, day 79000 stays "79000" and day 812 becomes "00812", which gives
    // "-ifanbal-00812." with the balance tag.
    std::string day = std::to_string(balanceDate);
    if (day.size() < kDayDigits) {
        day.insert(0, kDayDigits - day.size(), '0');
    }
    return std::string(tag) + day + ".";
}

}  // namespace

FinancialStatementForm::FinancialStatementForm(ErrorManager& errors,
                                               std::filesystem::path attachmentFolder)
    : CompanyChildForm(errors, kDefinition), attachmentFolder_(std::move(attachmentFolder)) {}

// Only a works supplier's statements are checked.
std::vector<ValidationError> FinancialStatementForm::FailedChecks() const {
    if (!companyTypeTicked("G:PROVEEDOROBRA")) {
        return {};
    }
    return checkFinancialStatement(statement());
}

Level FinancialStatementForm::OnControl(int /*control*/, std::string_view name) {
    // Any control that is not a file button returns NotDone and is left to the base form.
    if (attachmentOf(name) == nullptr) {
        return Level::NotDone;
    }
    attach(name);
    return Level::Done;
}

void FinancialStatementForm::attach(std::string_view button) {
    // attach is reached only from OnControl after attachmentOf matched the button, so this lookup
    // finds it.
    const StatementAttachment& attachment = *attachmentOf(button);
    const InformacionFinancieraRecord& record = statement();
    if (record.FECHABALANCE == kNoDate) {
        // Every undated statement of the company would share one copy.
        errors.DisplayMessage(
            "Escriba la Fecha Balance antes de adjuntar: la copia se guarda con la fecha del "
            "balance en su nombre.",
            "Adjuntos", MessageIcon::Warning, kButtonOk, kButtonOk, 0);
        window().select(controlNamed(kBalanceDate));
        return;
    }
    FileSelector selector;
    selector.Init();
    selector.windowTitle = attachment.title;
    for (const Filter& filter : attachment.filters) {
        selector.AddMask(std::string(filter.description), std::string(filter.pattern));
    }
    // Done, cancelled, or a refusal or failure already told to the person: the field shows what
    // it holds in every case.
    static_cast<void>(attachFile(errors, selector,
                                 {std::string(attachment.field), record.RUT.str(),
                                  copyTag(attachment.tag, record.FECHABALANCE)},
                                 attachmentFolder_));
    // Redisplays the field so that any name attachFile wrote into it appears; the "?" turns the
    // field name into the control's name.
    window().display(controlNamed("?" + std::string(attachment.field)));
}

Response runFinancialStatementForm(ErrorManager& errors,
                                   const std::filesystem::path& attachmentFolder, Request request) {
    // The request is set before Execute so the form opens in that mode.
    FinancialStatementForm form(errors, attachmentFolder);
    form.request = request;
    return form.Execute();
}

}  // namespace zev
