#pragma once
// A list control: a table of the rows its window sends, a page at a time (see ListPage).
//
// The window owns the selection. The view shows the selected row the window sends, and selects
// nothing by itself but the row the user presses, which the window then confirms; keys, typing
// and dragging never move it (the form window sends the list's keys to the window instead).
// Columns take their described widths in dialog units, those without one sharing the room left;
// the header shows when a column has a title.
// Rows are 10 dialog units high, the measure by which the window counts the rows a list shows.

#include <QTableView>
#include <vector>

#include "runtime/ui-qt/dialog_units.h"
#include "runtime/ui/control_description.h"
#include "runtime/ui/control_state.h"

namespace zev {

class ListModel;

class ListView : public QTableView {
public:
    ListView(std::vector<ListColumn> columns, const DialogUnits& units);

    // Shows the page's rows and its selected row, scrolled into view.
    void showPage(const ListPage& page);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void keyboardSearch(const QString& search) override;

private:
    void fitColumns(const DialogUnits& units);
    void fitRows(const DialogUnits& units);
    void showSelected(int row);

    ListModel* model_;
};

}  // namespace zev
