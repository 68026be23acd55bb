#include "registry/bank_account_form.h"

#include <string>

#include "dictionary/tables/lookups.h"
#include "dictionary/thread_tables.h"
#include "framework/attachment_copy.h"
#include "framework/file_selector.h"
#include "registry/bank_account_checks.h"
#include "registry/window_layouts.h"
#include "runtime/core/date_time.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

// The banks' list, as the form runs it to choose a bank.
constexpr int kBankList = 1;
constexpr const char* kBanks = "Bancos";

constexpr std::size_t kClockDigits = 9;

constexpr std::string_view kBank = "?CUE:BANCO";
constexpr std::string_view kStatement = "?CUE:CONSTANCIAESTCTA";

constexpr ErrorControl kErrorControls[] = {
    {1, kBank},         {2, "?CUE:SUCURSAL"},  {3, "?CUE:TIPO"},
    {4, "?CUE:MONEDA"}, {5, "?CUE:NROCUENTA"}, {6, kStatement},
};

constexpr std::string_view kMarkedControls[] = {
    kBank, "?CUE:SUCURSAL", "?CUE:TIPO", "?CUE:MONEDA", "?CUE:NROCUENTA", kStatement,
};

const ChildFormDefinition kDefinition{
    kBankAccountForm,
    layouts::FichaCuentasBancarias,
    "CuentasBancarias",
    "Cuentas",
    kBank,
    {},  // "Cuentas Bancarias" in every request
    ErrorList::ErroresBanco,
    kErrorControls,
    kMarkedControls,
};

CuentasBancariasRecord& account() {
    return ThreadTables::current().record<CuentasBancariasRecord>("CuentasBancarias");
}

BancosRecord& bank() {
    return ThreadTables::current().record<BancosRecord>("Bancos");
}

// Reads the bank whose name is in the banks' buffer, in any case of its letters.
bool bankFound() {
    FileManager& banks = ThreadTables::current().file("Bancos");
    return banks.Fetch(*banks.Definition().keyIndex("BAN:CLAVEBANCO")) == Level::Done;
}

// What follows the RUT in the statement's name: the tag, the time of day in hundredths of a
// second in nine digits, then the dot before the extension.
std::string statementTag() {
    std::string hundredths = std::to_string(Clock::now());
    hundredths.insert(0, kClockDigits - hundredths.size(), '0');
    return "-EstCta-" + hundredths + ".";
}

}  // namespace

BankAccountForm::BankAccountForm(ErrorManager& errors, std::filesystem::path attachmentFolder)
    : CompanyChildForm(errors, kDefinition), attachmentFolder_(std::move(attachmentFolder)) {
    AddChild(kBankList, kBanks);
}

void BankAccountForm::OpenOtherTables() {
    // A table that cannot be opened was told to the person; the look-up then finds no bank.
    static_cast<void>(ThreadTables::current().file(kBanks).Open());
}

void BankAccountForm::CloseOtherTables() {
    ThreadTables::current().file(kBanks).Close();
}

// Only the accounts of works, services and equipment suppliers are checked.
std::vector<ValidationError> BankAccountForm::FailedChecks() const {
    if (!companySuppliesWorksServicesOrEquipment()) {
        return {};
    }
    return checkBankAccount(account());
}

Level BankAccountForm::OnControl(int /*control*/, std::string_view name) {
    if (name == kBank || name == "?BuscarBanco") {
        return lookUpBank(name != kBank);
    }
    if (name == "?BotonEstadoCuenta") {
        attachStatement();
        return Level::Done;
    }
    return Level::NotDone;
}

// A bank typed is looked up when it is typed. When OK accepts every field again, a bank the
// table has passes, a blank one is missing data (which never keeps the account from being
// saved), and any other opens the list once more: the account names one of the table's banks.
Level BankAccountForm::lookUpBank(bool fromButton) {
    CuentasBancariasRecord& record = account();
    if (!fromButton) {
        const bool blank = text::clip(record.BANCO.raw()).empty();
        if (blank && (window().validating() || !FieldsRequired())) {
            return Level::Done;
        }
        bank().BANCO = record.BANCO.str();
        if (!blank && bankFound()) {
            record.BANCO = bank().BANCO.str();
            window().display(controlNamed(kBank));
            return Level::Done;
        }
    }
    if (RunChild(kBankList, Request::Select) == Response::Completed) {
        record.BANCO = bank().BANCO.str();
        Reset();
        return Level::Done;
    }
    Reset();
    if (fromButton) {
        return Level::Done;
    }
    window().select(controlNamed(kBank));  // and OK, when it was accepting every field, stops
    return kHandled;
}

void BankAccountForm::attachStatement() {
    FileSelector selector;
    selector.Init();
    selector.windowTitle = "Cabezal de Estado de Cuenta";
    selector.SetMask("All Files", "*.*");
    // Done, cancelled, or a refusal or failure already told to the person: the field shows what
    // it holds in every case.
    static_cast<void>(attachFile(errors, selector,
                                 {"CUE:CONSTANCIAESTCTA", account().RUT.str(), statementTag()},
                                 attachmentFolder_));
    window().display(controlNamed(kStatement));
}

Response runBankAccountForm(ErrorManager& errors, const std::filesystem::path& attachmentFolder,
                            Request request) {
    BankAccountForm form(errors, attachmentFolder);
    form.request = request;
    return form.Execute();
}

}  // namespace zev
