#pragma once
// The rows a list control shows: the page its window last sent, as a table model. Headers and
// alignment come from the list's columns, each row's colours from the row (the view's own
// otherwise), each cell's icon from the row. A screen reader hears a cell that shows only an
// icon by the icon's name. Nothing is editable: what a list holds is the window's.

#include <QAbstractTableModel>
#include <QIcon>
#include <map>
#include <string>
#include <vector>

#include "runtime/ui/control_description.h"
#include "runtime/ui/control_state.h"

namespace zev {

class ListModel : public QAbstractTableModel {
public:
    // A list described without columns still shows the first cell of each row.
    ListModel(std::vector<ListColumn> columns, QObject* parent);

    // Replaces every row; the selection is the view's to show.
    void setRows(std::vector<ListRow> rows);
    // As described, or the one plain column of a list described without any.
    const std::vector<ListColumn>& columns() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant cell(const ListRow& row, int column) const;
    QVariant icon(const ListRow& row, int column) const;
    QVariant spoken(const ListRow& row, int column) const;
    QVariant alignment(int column) const;

    std::vector<ListColumn> columns_;
    std::vector<ListRow> rows_;
    // Loaded once each: every row of a column of ticks shows the same few.
    mutable std::map<std::string, QIcon> icons_;
};

}  // namespace zev
