// The rows of an adults' list page: a title, a second text (a desk item's name, or none), a
// picture at the large and the small size, and the page's own data for the row (a child's
// identity, an item's index). Rows change only through these operations, so the view and its
// selection follow them.
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

struct AdultListRow {
  QString title;
  QString second;
  QIcon picture;  // the large and the small pixmap
  QVariant data;
};

class AdultListModel : public QAbstractListModel {
 public:
  enum Role : int {
    kSecondTextRole = Qt::UserRole + 1,
    kItemDataRole,
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const AdultListRow& Row(int row) const { return rows_.at(size_t(row)); }
  int Count() const { return int(rows_.size()); }
  // Puts `row` before position `position` (at the end when it is out of range); its index.
  int Insert(AdultListRow row, int position);
  void Remove(int row);
  void Clear();
  void SetTitle(int row, const QString& title);
  void SetPicture(int row, const QIcon& picture);
  void SetData(int row, const QVariant& data);
  // Moves one row to `to` (the index it has afterwards).
  void Move(int from, int to);
  // Orders the rows with `less`; equal rows keep their order.
  void Sort(const std::function<bool(const AdultListRow&, const AdultListRow&)>& less);

 private:
  void Changed(int row, int role);

  std::vector<AdultListRow> rows_;
};
