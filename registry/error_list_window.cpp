/*
 * Shows a validation's failed checks in a list and reports which row the person picked. The
 * constructor keeps a reference to the caller's rows. Init opens the BrowseErrores layout under
 * the given procedure name and fills the list from those rows. OnAccepted maps the selected row
 * back to its entry for Chosen(). Init enters the procedure that Release leaves, unless the
 * controller is dead.
 */
#include "registry/error_list_window.h"

#include "framework/browse_manager.h"
#include "registry/window_layouts.h"
#include "runtime/ui/window_layout.h"

namespace zev {

ErrorListWindow::ErrorListWindow(ErrorManager& errors, std::string_view procedure,
                                 const std::vector<ValidationError>& rows)
    : WindowController(errors), procedure_(procedure), rows_(rows) {}

Level ErrorListWindow::Init() {
    WindowController::Init();
    errors.EnterProcedure(procedure_);
    WindowDescription description = windowFromLayout(layouts::BrowseErrores);
    // Every validating form shares this layout, so its procedure name is replaced with the
    // caller's.
    description.procedure = procedure_;
    Open(std::move(description));
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    list_ = window().control("?Browse:1");
    firstField = list_;
    AddButton(window().control("?Close"), Response::Cancelled);
    RegisterKeys();
    showRows();
    return Level::Done;
}

Level ErrorListWindow::Release() {
    if (!dead) {
        errors.LeaveProcedure(procedure_);
    }
    return WindowController::Release();
}

// The list holds every row at once; the first, third, ... on the light-blue background.
void ErrorListWindow::showRows() {
    ListPage page;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ListRow row;
        row.cells = {rows_[i].label, rows_[i].message};
        if (i % 2 == 0) {
            row.background = kOddRowBackground;
        }
        page.rows.push_back(std::move(row));
    }
    // List rows count from 1; with no rows, 0 selects nothing.
    page.selected = rows_.empty() ? 0 : 1;
    window().showList(list_, std::move(page));
}

Level ErrorListWindow::OnAccepted(const Event& event) {
    if (event.control != list_) {
        return WindowController::OnAccepted(event);
    }
    const int row = window().selectedRow(list_);
    // Row numbers start at 1, so row 1 is rows_[0]. A row outside 1 to size, such as 0 when
    // nothing is selected, leaves the window open with nothing chosen.
    if (row >= 1 && static_cast<std::size_t>(row) <= rows_.size()) {
        chosen_ = rows_[static_cast<std::size_t>(row) - 1];
        SetOutcome(Response::Completed);
    }
    return kHandled;
}

}  // namespace zev
