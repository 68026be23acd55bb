#include "runtime/ui-qt/list_view.h"

#include <QEvent>
#include <QHeaderView>
#include <algorithm>

#include "runtime/ui-qt/list_model.h"

namespace zev {
namespace {

constexpr int kRowHeight = 10;  // dialog units

bool anyHeader(const std::vector<ListColumn>& columns) {
    return std::any_of(columns.begin(), columns.end(),
                       [](const ListColumn& column) { return !column.header.empty(); });
}

}  // namespace

ListView::ListView(std::vector<ListColumn> columns, const DialogUnits& units)
    : model_(new ListModel(std::move(columns), this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);  // Tab leaves the list for the window's next control
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    fitColumns(units);
    fitRows(units);
}

void ListView::fitColumns(const DialogUnits& units) {
    const auto& columns = model_->columns();
    QHeaderView& header = *horizontalHeader();
    header.setVisible(anyHeader(columns));
    header.setHighlightSections(false);
    // The last column takes the room left, so a selected row is marked across the whole list.
    header.setStretchLastSection(true);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int section = static_cast<int>(i);
        if (columns[i].width > 0) {
            header.setSectionResizeMode(section, QHeaderView::Interactive);
            header.resizeSection(section, units.x(columns[i].width));
        } else {
            header.setSectionResizeMode(section, QHeaderView::Stretch);
        }
    }
}

void ListView::fitRows(const DialogUnits& units) {
    QHeaderView& rows = *verticalHeader();
    const int height = units.y(kRowHeight);
    rows.setMinimumSectionSize(std::min(rows.minimumSectionSize(), height));
    rows.setDefaultSectionSize(height);
    rows.setSectionResizeMode(QHeaderView::Fixed);
}

void ListView::showPage(const ListPage& page) {
    model_->setRows(page.rows);
    showSelected(page.selected);
}

void ListView::showSelected(int row) {
    const QModelIndex index = model_->index(row - 1, 0);
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

// The one selection the view makes itself: the row pressed, shown at once. Dragging, keys and
// modifier clicks leave the selection to the window.
QItemSelectionModel::SelectionFlags ListView::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    if (event != nullptr && event->type() == QEvent::MouseButtonPress && index.isValid()) {
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return QItemSelectionModel::NoUpdate;
}

// Typing would jump to the first row that starts with what was typed, behind the window's back.
void ListView::keyboardSearch(const QString&) {}

}  // namespace zev
