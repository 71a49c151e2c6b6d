/*
 * Holds the rows of a list page in one vector and serves their fields to the view by role. Every
 * change is wrapped in the matching Qt begin/end or layout signals, which is what keeps the view's
 * selection on the right rows. The setters, Remove and Move ignore a row that is out of range,
 * while Insert turns a bad position into the end.
 */
#include "AdultListModel.h"

#include <algorithm>
#include <numeric>

int AdultListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

QVariant AdultListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  const AdultListRow& row = Row(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return row.title;
    case Qt::DecorationRole:
      return row.picture;
    case kSecondTextRole:
      return row.second;
    case kItemDataRole:
      return row.data;
    default:
      return {};
  }
}

int AdultListModel::Insert(AdultListRow row, int position) {
  if (position < 0 || position > Count()) position = Count();
  beginInsertRows(QModelIndex(), position, position);
  rows_.insert(rows_.begin() + position, std::move(row));
  endInsertRows();
  return position;
}

void AdultListModel::Remove(int row) {
  if (row < 0 || row >= Count()) return;
  beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

void AdultListModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void AdultListModel::SetTitle(int row, const QString& title) {
  if (row < 0 || row >= Count()) return;
  rows_[size_t(row)].title = title;
  Changed(row, Qt::DisplayRole);
}

void AdultListModel::SetPicture(int row, const QIcon& picture) {
  if (row < 0 || row >= Count()) return;
  rows_[size_t(row)].picture = picture;
  Changed(row, Qt::DecorationRole);
}

void AdultListModel::SetData(int row, const QVariant& data) {
  if (row < 0 || row >= Count()) return;
  rows_[size_t(row)].data = data;
  Changed(row, kItemDataRole);
}

// The signal names just the role that changed, so a view can limit what it refreshes.
void AdultListModel::Changed(int row, int role) {
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed, {role});
}

void AdultListModel::Move(int from, int to) {
  // Equal indexes must return here: Qt refuses a move onto the same place, and endMoveRows may not
  // follow a refused beginMoveRows.
  if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
  // Qt counts the destination before the move: one further when moving down.
  beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
  AdultListRow moved = std::move(rows_[size_t(from)]);
  rows_.erase(rows_.begin() + from);
  // After the erase, `to` is already the final index. Moving row 1 to 3 announces 4 to Qt, erases
  // at 1 and inserts at 3.
  rows_.insert(rows_.begin() + to, std::move(moved));
  endMoveRows();
}

void AdultListModel::Sort(
    const std::function<bool(const AdultListRow&, const AdultListRow&)>& less) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Row numbers are sorted instead of the rows, so each old position is still known for the
  // persistent indexes. Titles B, A, C give the order 1, 0, 2: old row 1 goes to 0 and old row 0
  // to 1.
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return less(rows_[size_t(a)], rows_[size_t(b)]); });
  std::vector<AdultListRow> sorted;
  sorted.reserve(rows_.size());
  QModelIndexList from;
  QModelIndexList to;
  for (size_t n = 0; n < order.size(); ++n) {
    sorted.push_back(std::move(rows_[size_t(order[n])]));
    // Moving a row's contents out leaves rows_ at its full size, so index() still accepts every
    // old row number here.
    from << index(order[n]);
    to << index(int(n));
  }
  rows_ = std::move(sorted);
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
