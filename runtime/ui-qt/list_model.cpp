/*
 * Serves a list control's rows to a Qt view as a read-only table. data() dispatches each role to a
 * helper that reads the ListRow (text, icon, screen-reader text, colours) or the column
 * description (alignment). setRows is the only way rows change, and it reports removals,
 * insertions and content changes as separate signals so existing indexes survive. Icons are loaded
 * lazily through imageIcon and kept by name in icons_, which data() fills even though it is const.
 */
#include "runtime/ui-qt/list_model.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>
#include <optional>

#include "runtime/ui-qt/image_files.h"

namespace zev {
namespace {

QVariant brush(const std::optional<Rgb>& color) {
    if (!color) {
        return {};  // the view's palette
    }
    return QBrush(QColor(color->red, color->green, color->blue));
}

}  // namespace

ListModel::ListModel(std::vector<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {
    // One default column is added so that columnCount is never zero and alignment() always has a
    // column to read.
    if (columns_.empty()) {
        columns_.push_back(ListColumn{});
    }
}

// Rows change in place rather than by a reset, so the row the user is pressing stays the same
// index while the window confirms it (a reset would turn the second click of a double click into
// a first one).
void ListModel::setRows(std::vector<ListRow> rows) {
    const int before = rowCount();
    const int after = static_cast<int>(rows.size());
    // Shrinking from 5 rows to 3 removes rows 3 and 4, and the first three keep their old content
    // until the assignment below. Growing from 3 to 5 appends positions 3 and 4 of the incoming
    // vector.
    if (after < before) {
        beginRemoveRows(QModelIndex(), after, before - 1);
        rows_.resize(rows.size());
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        rows_.insert(rows_.end(), rows.begin() + before, rows.end());
        endInsertRows();
    }
    // Once the sizes match, equal contents emit nothing. Otherwise every row is replaced and every
    // cell is reported changed. With zero rows, both vectors are empty and equal, so index(-1,
    // ...) is never built.
    if (rows_ == rows) {
        return;
    }
    rows_ = std::move(rows);
    emit dataChanged(index(0, 0), index(after - 1, columnCount() - 1));
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // A row may hold fewer cells or icons than there are columns; cell() and icon() return empty
    // values for the missing positions.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ListRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return cell(row, index.column());
        case Qt::DecorationRole:
            return icon(row, index.column());
        case Qt::AccessibleTextRole:
            return spoken(row, index.column());
        case Qt::TextAlignmentRole:
            return alignment(index.column());
        case Qt::BackgroundRole:
            return brush(row.background);
        case Qt::ForegroundRole:
            return brush(row.foreground);
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(columns_[static_cast<std::size_t>(section)].header);
        case Qt::TextAlignmentRole:
            return alignment(section);
        default:
            return {};
    }
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

const std::vector<ListColumn>& ListModel::columns() const {
    return columns_;
}

QVariant ListModel::cell(const ListRow& row, int column) const {
    const auto at = static_cast<std::size_t>(column);
    return at < row.cells.size() ? QString::fromStdString(row.cells[at]) : QString();
}

QVariant ListModel::icon(const ListRow& row, int column) const {
    const auto at = static_cast<std::size_t>(column);
    if (at >= row.icons.size() || row.icons[at].empty()) {
        return {};
    }
    // The lookup result is stored even when the name resolves to nothing, so a missing image is
    // searched for only once and then comes back as an empty variant.
    auto [found, added] = icons_.try_emplace(row.icons[at]);
    if (added) {
        found->second = imageIcon(row.icons[at]);
    }
    return found->second.isNull() ? QVariant() : QVariant(found->second);
}

// The cell's text; for an icon alone, the icon's name without its folder, mark and ending.
QVariant ListModel::spoken(const ListRow& row, int column) const {
    const QString text = cell(row, column).toString().trimmed();
    const auto at = static_cast<std::size_t>(column);
    if (!text.isEmpty() || at >= row.icons.size() || row.icons[at].empty()) {
        return text;
    }
    // For example, "~total.ico" gives the base name "~total", which is spoken as "total".
    QString name = QFileInfo(QString::fromStdString(row.icons[at])).completeBaseName();
    return name.startsWith(QLatin1Char('~')) ? name.mid(1) : name;
}

QVariant ListModel::alignment(int column) const {
    const bool right = columns_[static_cast<std::size_t>(column)].rightAligned;
    // As an int, the form every delegate and header reads.
    const Qt::Alignment horizontal = right ? Qt::AlignRight : Qt::AlignLeft;
    // A right-aligned column gives AlignRight|AlignVCenter; any other gives
    // AlignLeft|AlignVCenter.
    return (horizontal | Qt::AlignVCenter).toInt();
}

}  // namespace zev
