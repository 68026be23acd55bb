#pragma once
// "FichaEmpresaBIM": the company's BIM data, on two tabs: how it works with BIM, how many of its
// professionals do and are certified, its software and web site, and its BIM coordinator, with
// the boxes that let the agency publish each. The company form runs it by number on the
// company's BIM row, in the table's buffer, to change it or to look at it.
//
// The row is the company form's to make: asked to insert one the form says so (error 23) and
// asked to delete one likewise (error 14), and neither opens. OK refuses a row that says no kind
// of BIM work ("Debe especificar tipo de operativa BIM"), every value kept as typed; otherwise
// the change is saved. Every value recalls the one entered before it (the ditto key). A view
// shows the row read-only and OK closes it.
//
// The form runs on its caller's thread, with that thread's tables.

#include "framework/toolbar_manager.h"
#include "framework/window_controller.h"
#include "framework/window_resizer.h"

namespace zev {

class CompanyBimForm : public WindowController {
public:
    explicit CompanyBimForm(ErrorManager& errors) : WindowController(errors) {}

    Level Init() override;
    Level Release() override;
    Level OnAccepted(const Event& event) override;
    Level OnCompleted() override;

private:
    void openWindow();
    void rememberHistory();

    ToolbarManager toolbar_;
    WindowResizer resizer_;
    bool entered_ = false;  // the procedure is registered and its table open
};

// Runs the form for `request` on the calling thread: its response.
Response runCompanyBimForm(ErrorManager& errors, Request request);

}  // namespace zev
