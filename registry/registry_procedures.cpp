#include "registry/registry_procedures.h"

#include "framework/attachment_settings.h"
#include "framework/procedure_table.h"
#include "registry/company_form.h"

namespace zev {

void registerRegistryProcedures(ErrorManager& errors, IniManager& configuration) {
    // The company form runs on the thread of the list that runs it, with that list's tables.
    addProcedure("FichaEmpresas", {[&errors, &configuration](Request request) {
                                       return runCompanyForm(
                                           errors, attachmentSettings(configuration).folder,
                                           request);
                                   },
                                   false, 0});
}

}  // namespace zev
