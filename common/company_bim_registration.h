#pragma once
// "Completar Registro" on the company form: the company's BIM data, changed through the BIM data
// form. The company's BIM row is read by its RUT into this thread's EmpresasBIM buffer, first
// added with only the RUT when the company has none, and the form is run on it as a change.
//
// Runs on the company form's thread, with its tables.

#include <functional>
#include <string_view>

#include "framework/request.h"

namespace zev {

// `runForm` runs the BIM data form ("FichaEmpresaBIM") with the request it is given: the company
// form's numbered child, so that a form in view mode runs nothing. Nothing is read, added or run
// for a blank RUT (a company not saved yet) or when the row cannot be read or added (the user is
// told); the answer is then Cancelled, else the form's.
Response completeBimRegistration(std::string_view rut,
                                 const std::function<Response(Request)>& runForm);

}  // namespace zev
