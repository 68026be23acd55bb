// The list's popup menu and its query by example.

#include "framework/browse_manager.h"
#include "runtime/ui/message_box.h"

namespace zev {

// The popup mirrors the list's buttons (an item only where its button is), then the query with
// the recent queries, the choice when choosing, and the navigation of the toolbar.
void BrowseManager::buildPopup(PopupMenu& popup) {
    popup.Init(window());
    // Each list button pairs its control number with the item name and the menu text. A zero
    // control means the list has no such button, and the loop below leaves that item out.
    const struct {
        int control;
        const char* name;
        const char* text;
    } buttons[] = {{insertControl, "Agregar", "&Agregar"},
                   {changeControl, "Cambiar", "&Cambiar"},
                   {deleteControl, "Borrar", "&Borrar"},
                   {viewControl, "Ver", "&Ver"},
                   {printControl, "Imprime", "&Imprime"}};
    for (const auto& button : buttons) {
        if (button.control != 0) {
            popup.AddItemMimic(button.name, button.control, button.text);
        }
    }
    popup.AddSeparator();
    if (queryControl != 0) {
        popup.AddItemMimic("Consulta", queryControl, "&Consulta");
        // Recent queries become depth-2 items named "ConsultaReciente1", "ConsultaReciente2" and
        // so on, with the query itself as the menu text. Each number is the query's index in
        // recentQueries_ plus one, and askPopup turns it back into the index.
        for (std::size_t i = 0; i < recentQueries_.size(); ++i) {
            popup.AddItem("ConsultaReciente" + std::to_string(i + 1), recentQueries_[i], 2);
        }
        popup.AddItem("ConsultaVer", "Ver", 2);
        popup.AddItem("ConsultaLimpiar", "L&impiar", 2);
    }
    if (selecting && selectControl != 0) {
        popup.AddItemMimic("Elegir", selectControl, "&Elegir");
    }
    // The four navigation items that follow are given depth 2.
    popup.AddItem("Herramientas", "&Herramientas");
    const struct {
        const char* name;
        const char* text;
        int event;
    } navigation[] = {{"Primero", "&Primero", kEventScrollTop},
                      {"Anterior", "&Anterior", kEventScrollUp},
                      {"Siguiente", "&Siguiente", kEventScrollDown},
                      {"Ultimo", "&Ultimo", kEventScrollBottom}};
    for (const auto& step : navigation) {
        PopupItem item;
        item.name = step.name;
        item.text = step.text;
        item.depth = 2;
        // Each navigation item carries the list control and one scroll event, not a name that
        // askPopup tests.
        item.controlId = list_;
        item.event = step.event;
        popup.AddItem(std::move(item));
    }
}

void BrowseManager::askPopup() {
    PopupMenu popup;
    buildPopup(popup);
    // Ask returns the chosen item's name. Only the three query names are tested below, so this
    // method does nothing for any other choice.
    const std::string chosen = popup.Ask();
    if (chosen == "ConsultaLimpiar") {
        // Clearing sets an empty query filter, then applies it, goes back to the start of the list
        // and redraws. A recent query uses the same four steps.
        SetFilter("", kQueryFilter);
        ApplyFilter();
        ResetFromStart();
        RefreshWindow();
    } else if (chosen == "ConsultaVer") {
        showMessage({.title = "Consulta",
                     .text = FilterText().empty() ? "Sin consulta" : FilterText(),
                     .icon = MessageIcon::Information});
    } else if (chosen.rfind("ConsultaReciente", 0) == 0) {
        // substr(16) skips the 16 characters of "ConsultaReciente". For example,
        // "ConsultaReciente3" gives 3 and then index 2, and an index past the list is ignored.
        const std::size_t n = std::stoul(chosen.substr(16)) - 1;
        if (n < recentQueries_.size()) {
            SetFilter(recentQueries_[n], kQueryFilter);
            ApplyFilter();
            ResetFromStart();
            RefreshWindow();
        }
    }
}

void BrowseManager::Query() {
    constexpr std::size_t kRecentQueries = 10;
    std::vector<QueryColumn> columns;
    for (const auto& column : columns_) {
        // Memo columns are asked for as text, and every other column keeps its bound field's type.
        columns.push_back({column.title, column.field, column.pictureText,
                           column.bound.isMemo() ? FieldType::Text : column.bound.type()});
    }
    const auto values = askQuery(columns, {});
    // With no values the method returns before the filter is touched.
    if (!values) {
        return;
    }
    // buildQuery is given errors_, and when it yields no query the current filter stays as it was.
    const auto query = buildQuery(columns, *values, errors_);
    if (!query) {
        return;
    }
    SetFilter(*query, kQueryFilter);
    ApplyFilter();
    // An empty query is not remembered. A repeated query is erased first, so it appears only once,
    // at the front. The list keeps at most ten queries and drops the oldest, so an eleventh new
    // query pushes out the tenth.
    if (!query->empty()) {
        std::erase(recentQueries_, *query);
        recentQueries_.push_front(*query);
        if (recentQueries_.size() > kRecentQueries) {
            recentQueries_.pop_back();
        }
    }
    if (queryResultControl != 0) {
        window().setValue(queryResultControl, *query);
    }
    ResetFromStart();
    RefreshWindow();
}

}  // namespace zev
