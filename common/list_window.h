#pragma once
// A window listing one table: its columns, one order for each tab of its sheet (choosing the tab
// shows the list in that order), a locator on every order (typing on the list finds the first
// record at or after what was typed), "Elegir" and "&Salir".
//
// Run to choose a record (the select request), "Elegir", Enter or a double click on a row ends
// the window as completed with the chosen record, whole, in the table's buffer; "&Salir" and the
// close box end it as cancelled. Run otherwise, "Elegir" stays disabled. The lookup lists and the
// company chooser are such windows; the company list adds its own buttons.
//
// A list window lives on its procedure's thread and reads that thread's tables.

#include <string>
#include <string_view>
#include <vector>

#include "framework/browse_manager.h"
#include "framework/window_controller.h"

namespace zev {

struct ListWindowColumn {
    std::string field;    // "GIR:GIRO"
    std::string picture;  // "@s100"
    std::string title;    // its header, also the query window's
};

// An order: the table's key (by label) and the tab (by control name) that shows it.
struct ListWindowOrder {
    std::string key;
    std::string tab;
};

struct ListWindowDefinition {
    std::string procedure;  // registered with the error manager while the window runs
    std::string_view layout;
    std::string table;  // by label
    std::vector<ListWindowColumn> columns;
    std::vector<ListWindowOrder> orders;  // the first is the one the list opens in
    bool colourOddRows = false;
};

// The controls every list window's layout names.
inline constexpr const char* kListControl = "?Browse:1";
inline constexpr const char* kSelectButton = "?Select";
inline constexpr const char* kCloseButton = "?Close";

class ListWindow : public WindowController {
public:
    // `definition` must outlive the window.
    ListWindow(ErrorManager& errors, const ListWindowDefinition& definition);
    Level Init() override;
    Level Release() override;

protected:
    // Sets up the window's own buttons, once the list knows its columns and orders and before it
    // loads its first page.
    virtual void AddButtons() {}
    BrowseManager& browse() { return browse_; }

private:
    void addOrders();

    const ListWindowDefinition& definition_;
    BrowseManager browse_;
    ToolbarManager toolbar_;
    WindowResizer resizer_;
};

// Runs the list window of `definition` for `request` on the calling thread: its response.
Response runListWindow(ErrorManager& errors, const ListWindowDefinition& definition,
                       Request request);

}  // namespace zev
