/*
 * Builds a list window from its definition and runs it. Init opens the layout, attaches the
 * resizer and toolbar, and ties the browse to the list control and the table's relations. It then
 * adds the orders, the columns, the subclass's buttons and the keys, and only then loads the first
 * page from the start. runListWindow runs it on the calling thread with the given request. Release
 * leaves the procedure that Init entered unless the window is dead.
 */
#include "common/list_window.h"

#include <stdexcept>

#include "dictionary/thread_tables.h"
#include "runtime/ui/window_layout.h"

namespace zev {

ListWindow::ListWindow(ErrorManager& errors, const ListWindowDefinition& definition)
    : WindowController(errors), definition_(definition), browse_(errors) {}

Level ListWindow::Init() {
    WindowController::Init();
    errors.EnterProcedure(definition_.procedure);
    Open(windowFromLayout(definition_.layout));
    resizer_.Init(window(), WindowResizer::kDefaultStrategies, true, false);
    AttachResizer(resizer_);
    AttachToolbar(toolbar_);
    // The browse must be tied to its file before addOrders, which reads the keys from its primary
    // file.
    browse_.Init(*this, window().control(kListControl),
                 ThreadTables::current().relations(definition_.table));
    addOrders();
    for (const auto& column : definition_.columns) {
        browse_.AddField(column.field, column.picture, column.title);
    }
    if (definition_.colourOddRows) {
        browse_.ColourOddRows();
    }
    browse_.selectControl = window().control(kSelectButton);
    AddButton(window().control(kCloseButton), Response::Cancelled);
    AddButtons();
    RegisterKeys();
    browse_.ResetFromStart();
    browse_.RefreshWindow();
    return Level::Done;
}

// Each order has its tab and a locator typed on the list, on the first component of its key.
void ListWindow::addOrders() {
    FileManager& file = browse_.PrimaryFile();
    for (const auto& order : definition_.orders) {
        const auto key = file.Definition().keyIndex(order.key);
        // A key label the table lacks throws invalid_argument naming both the table and the key.
        if (!key) {
            throw std::invalid_argument("la tabla " + definition_.table + " no tiene la clave " +
                                        order.key);
        }
        browse_.AddOrder(*key);
        browse_.OrderOnTab(window().control(order.tab));
        BrowseLocator locator;
        locator.kind = LocatorKind::Incremental;
        // The locator follows its key's case rule, so on a key without case "agrim" finds
        // AGRIMENSURA.
        locator.noCase = file.KeyAt(*key).noCase;
        browse_.AddLocator(locator);
    }
    // Orders count from 1, so the list opens in the definition's first order.
    browse_.SelectOrder(1);
}

Level ListWindow::Release() {
    if (!dead) {
        errors.LeaveProcedure(definition_.procedure);
    }
    return WindowController::Release();
}

Response runListWindow(ErrorManager& errors, const ListWindowDefinition& definition,
                       Request request) {
    ListWindow list(errors, definition);
    list.request = request;
    return list.Execute();
}

}  // namespace zev
