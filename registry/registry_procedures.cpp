#include "registry/registry_procedures.h"

#include "framework/attachment_settings.h"
#include "framework/procedure_table.h"
#include "registry/company_form.h"
#include "registry/company_list.h"
#include "registry/complexity_window.h"
#include "registry/track_record_form.h"

namespace zev {
namespace {

// The menu starts the company list with a larger stack than its other commands.
constexpr std::size_t kCompanyListStack = 50000;

}  // namespace

void registerRegistryProcedures(ErrorManager& errors, IniManager& configuration) {
    addProcedure("RegistroEmpresa",
                 {[&errors](Request request) { return runCompanyList(errors, request); }, true,
                  kCompanyListStack});
    // The company form runs on the thread of the list that runs it, with that list's tables.
    addProcedure("FichaEmpresas", {[&errors, &configuration](Request request) {
                                       return runCompanyForm(
                                           errors, attachmentSettings(configuration).folder,
                                           request);
                                   },
                                   false, 0});
    // The company form runs the track-record form on its own thread, which runs the complexity
    // window there in turn.
    addProcedure("FichaAntecedentesTecnicos",
                 {[&errors](Request request) { return runTrackRecordForm(errors, request); }});
    addProcedure("Complejidades", {[&errors](Request) { return runComplexityWindow(errors); }});
}

}  // namespace zev
