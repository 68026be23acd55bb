#include "registry/registry_procedures.h"

#include "framework/attachment_settings.h"
#include "framework/procedure_table.h"
#include "registry/bank_account_form.h"
#include "registry/company_list.h"
#include "registry/financial_statement_form.h"

namespace zev {
namespace {

// The menu starts the company list with a larger stack than its other commands.
constexpr std::size_t kCompanyListStack = 50000;

}  // namespace

void registerRegistryProcedures(ErrorManager& errors, IniManager& configuration) {
    addProcedure("RegistroEmpresa",
                 {[&errors](Request request) { return runCompanyList(errors, request); }, true,
                  kCompanyListStack});
    // The company's own records run on the company form's thread, with its tables and its
    // company type flags; the attachment folder is read as each one opens.
    addProcedure(kBankAccountForm, {[&errors, &configuration](Request request) {
                                        return runBankAccountForm(
                                            errors, attachmentSettings(configuration).folder,
                                            request);
                                    },
                                    false, 0});
    addProcedure(kFinancialStatementForm, {[&errors, &configuration](Request request) {
                                               return runFinancialStatementForm(
                                                   errors, attachmentSettings(configuration).folder,
                                                   request);
                                           },
                                           false, 0});
}

}  // namespace zev
