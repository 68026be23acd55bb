/*
 * Adds four procedures to the table: the company BIM form, the two plain record forms from one
 * loop over their static definitions, and the certification form.
 */
#include "bim/bim_procedures.h"

#include "bim/bim_record_forms.h"
#include "bim/certification_form.h"
#include "bim/company_bim_form.h"
#include "framework/attachment_settings.h"
#include "framework/procedure_table.h"

namespace zev {

void registerBimProcedures(ErrorManager& errors, IniManager& configuration) {
    addProcedure("FichaEmpresaBIM",
                 {[&errors](Request request) { return runCompanyBimForm(errors, request); }});
    for (const BimRecordFormDefinition* form :
         {&referenceFormDefinition(), &trackRecordFormDefinition()}) {
        // The attachment folder is read from the configuration each time the procedure runs, not
        // at registration. `form` points at a function-local static, so the capture stays valid.
        addProcedure(form->procedure, {[&errors, &configuration, form](Request request) {
                         return runBimRecordForm(errors, *form,
                                                 attachmentSettings(configuration).folder, request);
                     }});
    }
    addProcedure(
        certificationFormDefinition().procedure, {[&errors, &configuration](Request request) {
            return runCertificationForm(errors, attachmentSettings(configuration).folder, request);
        }});
}

}  // namespace zev
