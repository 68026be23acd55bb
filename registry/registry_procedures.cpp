#include "registry/registry_procedures.h"

#include "framework/procedure_table.h"
#include "registry/company_list.h"

namespace zev {
namespace {

// The menu starts the company list with a larger stack than its other commands.
constexpr std::size_t kCompanyListStack = 50000;

}  // namespace

void registerRegistryProcedures(ErrorManager& errors) {
    addProcedure("RegistroEmpresa",
                 {[&errors](Request request) { return runCompanyList(errors, request); }, true,
                  kCompanyListStack});
}

}  // namespace zev
