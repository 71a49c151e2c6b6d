/*
 * Shows the desk items of one class as checkable rows, each row remembering its item's index in
 * the shared item list. `FillBox` builds the rows, `RefreshChecks` copies the shown flags into the
 * checks, and `ApplyChecks` writes the checks back; until that call the items stay unchanged.
 * Since rows hold indexes and not pointers, the box must be refilled after items are inserted,
 * removed or moved. `m_filling` separates the code's own changes from the adult's.
 */
#include "CJVShortcutCheckListBox.h"

#include <QItemSelectionModel>
#include <algorithm>
#include <typeinfo>

#include "CDeskItemList.h"
#include "CImage.h"
#include "CJVShortcut.h"
#include "KidSettingsPictures.h"

// A row that sorts through the list's own comparison.
class CJVShortcutCheckListBox::Row : public QListWidgetItem {
 public:
  Row(int index, const CJVShortcutCheckListBox& list) : m_index(index), m_list(list) {}
  int Index() const { return m_index; }
  bool operator<(const QListWidgetItem& other) const override {
    // The cast relies on the list's rows being made by `AddRow`.
    return m_list.CompareItem(m_index, static_cast<const Row&>(other).m_index) < 0;
  }

 private:
  int m_index;
  const CJVShortcutCheckListBox& m_list;
};

CJVShortcutCheckListBox::CJVShortcutCheckListBox(CDeskItemList* items,
                                                 std::unique_ptr<CJVShortcut> prototype,
                                                 QWidget* parent)
    : QListWidget(parent), m_items(items), m_prototype(std::move(prototype)) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Rows twice the text's height, the picture in a square inside them.
  const int rowHeight = 2 * fontMetrics().height();
  setIconSize(QSize(rowHeight - 6, rowHeight - 6));
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // `itemChanged` also fires when code sets a check, so `m_filling` must be set around such loops
  // or the page would count as edited.
  connect(this, &QListWidget::itemChanged, this, [this] {
    if (!m_filling) emit modified();
  });
}

CJVShortcutCheckListBox::~CJVShortcutCheckListBox() = default;

void CJVShortcutCheckListBox::AddRow(int index, bool checked) {
  CJVShortcut* item = m_items->GetAt(index);
  auto* row = new Row(index, *this);
  const QString title = QString::fromStdString(item->GetTitle());
  row->setText(title);
  row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  if (const CImage* picture = GetItemImage(title, item)) {
    row->setIcon(jv::adults::PicturePixmap(*picture));
  }
  addItem(row);
}

void CJVShortcutCheckListBox::FillBox() {
  m_filling = true;
  // Rows are added unsorted and sorted once at the end, rather than being placed one by one.
  setSortingEnabled(false);
  clear();
  if (m_items) {
    for (int i = 0; i < m_items->GetCount(); ++i) {
      const CJVShortcut* item = m_items->GetAt(i);
      // The exact class is compared, so an item of a class derived from the prototype's gets no
      // row.
      if (typeid(*item) == typeid(*m_prototype)) AddRow(i, item->IsShown());
    }
  }
  sortItems();
  m_filling = false;
}

void CJVShortcutCheckListBox::RefreshChecks() {
  m_filling = true;
  for (int row = 0; row < count(); ++row) {
    if (const CJVShortcut* item = ItemOfRow(row)) {
      this->item(row)->setCheckState(item->IsShown() ? Qt::Checked : Qt::Unchecked);
    }
  }
  m_filling = false;
}

void CJVShortcutCheckListBox::ApplyChecks() {
  for (int row = 0; row < count(); ++row) {
    if (CJVShortcut* item = ItemOfRow(row)) item->SetShown(IsRowChecked(row));
  }
}

CImage* CJVShortcutCheckListBox::GetItemImage(const QString&, CJVShortcut* item) {
  return item ? item->GetImage() : nullptr;
}

bool CJVShortcutCheckListBox::SetChecks(bool check) {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
  // The selection model need not list rows from top to bottom. Sorting first makes the limit keep
  // the topmost rows: of 350 selected, the upper 300 are changed.
  std::sort(rows.begin(), rows.end());
  if (rows.size() > size_t(kMaxSetChecks)) rows.resize(kMaxSetChecks);
  if (rows.empty()) {
    for (int row = 0; row < count(); ++row) rows.push_back(row);
  }
  const Qt::CheckState state = check ? Qt::Checked : Qt::Unchecked;
  bool changed = false;
  // No `modified` signal is sent for these changes; the caller learns of them from the result,
  // which stays false when the rows already had the wanted state.
  m_filling = true;
  for (int row : rows) {
    if (item(row)->checkState() == state) continue;
    item(row)->setCheckState(state);
    changed = true;
  }
  m_filling = false;
  return changed;
}

void CJVShortcutCheckListBox::SetSortMode(int mode) {
  if (mode == m_sortMode) return;
  m_sortMode = mode;
  if (count() > 0) sortItems();
}

// Indexes outside the list sort before valid ones and equal to each other, so no item is fetched
// for them.
int CJVShortcutCheckListBox::CompareItem(int a, int b) const {
  const int items = m_items ? m_items->GetCount() : 0;
  const bool aOut = a < 0 || a >= items;
  const bool bOut = b < 0 || b >= items;
  if (aOut && bOut) return 0;
  if (aOut) return -1;
  if (bOut) return 1;
  if (m_sortMode == 0) {
    const QString titleA = QString::fromStdString(m_items->GetAt(a)->GetTitle()).toLower();
    const QString titleB = QString::fromStdString(m_items->GetAt(b)->GetTitle()).toLower();
    // Lower-cased titles are compared by their UTF-8 bytes, not by the language's rules: "École"
    // comes after "Zoo", because é starts with byte C3 and z is 7A.
    const int order = titleA.toStdString().compare(titleB.toStdString());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  return a < b ? -1 : a > b ? 1 : 0;
}

CJVShortcut* CJVShortcutCheckListBox::ItemOfRow(int row) const {
  // A row number out of range gives a null item, which the cast passes on as null.
  const auto* entry = dynamic_cast<const Row*>(item(row));
  return entry && m_items ? m_items->GetAt(entry->Index()) : nullptr;
}

bool CJVShortcutCheckListBox::IsRowChecked(int row) const {
  return item(row) && item(row)->checkState() == Qt::Checked;
}

int CJVShortcutCheckListBox::SelectedRowCount() const {
  return int(selectionModel()->selectedIndexes().size());
}
