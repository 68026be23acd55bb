#pragma once
// One validation of a form's record, as each validating form runs it when OK is pressed: the
// failed checks replace the rows of the validation error table AuxErrores, the rows are read
// back once, and the form's error list shows them.
//
// Validation runs one at a time across the whole program. The company form and the three forms
// that validate a company's bank account, financial statement and track record may be open on
// several threads at once; every run holds one program-wide lock from its construction until
// Store has read the rows back. By then the form's outcome is decided (HasErrors), and the error
// list the run shows works only on the rows the run read: it never reads AuxErrores again (its
// export hands over the rows it holds). So another form's run may replace the table's rows while
// this list is still on the screen, and neither form lists or stores the other's errors.
//
// Use, when OK is pressed (the company form):
//
//   ValidationRun run(errors);                     // waits while another form validates
//   run.Store(validateCompany(record));            // refills AuxErrores, lets the lock go;
//                                                  // a failure is told there, and the
//                                                  // outcome below holds all the same
//   if (const ErrorListChoice chosen = run.ShowErrorList(ErrorList::BrowseErrores)) {
//       goToErrorControl(window(), kCompanyErrorControls, chosen->code);
//       return kHandled;                           // the form stays open, nothing saved
//   }
//   record.VALIDADO = run.HasErrors() ? 0 : 1;     // then the standard completion
//
// Thread contract: a run belongs to the procedure thread that made it and works with that
// thread's tables (ThreadTables::current()). A thread makes one run at a time: a second run
// made on the same thread before the first one's Store would wait for itself.

#include <mutex>
#include <string_view>
#include <vector>

#include "framework/error_manager.h"
#include "framework/level.h"
#include "registry/validation_error.h"

namespace zev {

// The four error lists: one window ("Lista de Errores"), run under the name of the form that
// shows it, which is the name it registers with the error manager.
enum class ErrorList {
    BrowseErrores,       // the company form's
    ErroresBanco,        // the bank account form's
    ErrorInfFinanciera,  // the financial statement form's
    ErroresAntTecnicos,  // the track record form's
};
std::string_view procedureName(ErrorList list);

class ValidationRun {
public:
    // Takes the program's validation lock, waiting while a run of another thread holds it.
    explicit ValidationRun(ErrorManager& errors);
    // Lets the lock go if Store has not.
    ~ValidationRun();
    ValidationRun(const ValidationRun&) = delete;
    ValidationRun& operator=(const ValidationRun&) = delete;

    // Empties AuxErrores and adds `failed` in the order given, in one transaction; a code added
    // before keeps its first row (the first check to raise it wins). Then reads the rows back,
    // in code order, and lets the lock go. Done, or the level of a failure already told to the
    // user, AuxErrores keeping the rows it had; either way Errors() holds this run's rows, so
    // the outcome and the list never depend on the table having been written. Once per run.
    Level Store(const std::vector<ValidationError>& failed);

    // Whether any check failed: the outcome the form stores (EMP:VALIDADO = 0).
    bool HasErrors() const { return !rows_.empty(); }
    // This run's rows by code, each code once, the label cut to 20 characters and the message
    // to 40, as AuxErrores holds them.
    const std::vector<ValidationError>& Errors() const { return rows_; }

    // With rows, shows `list` modally on this thread over the rows read, and returns the row the
    // person chose, or nothing (see ErrorListChoice). Without rows it shows nothing and returns
    // nothing. After Store; it may be shown again.
    ErrorListChoice ShowErrorList(ErrorList list);

private:
    Level refill(const std::vector<ValidationError>& failed);
    Level readBack();

    ErrorManager& errors_;
    std::unique_lock<std::mutex> turn_;
    std::vector<ValidationError> rows_;
};

}  // namespace zev
