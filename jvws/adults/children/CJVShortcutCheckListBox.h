// A check list of desk items: one row per item of one class (programs or web sites) of an
// item list, each with a check box, the item's small picture and its title. The check says
// whether the item is shown (on the child's desk, or among the programs to add). Rows sort
// by title (mode 0) or by the items' places in the list (any other mode).
#pragma once

#include <QListWidget>
#include <memory>

class CDeskItemList;
class CImage;
class CJVShortcut;

class CJVShortcutCheckListBox : public QListWidget {
  Q_OBJECT
 public:
  // At most this many selected rows take a check at once.
  static constexpr int kMaxSetChecks = 300;

  // Rows for the items of `items` (not owned) of `prototype`'s class.
  CJVShortcutCheckListBox(CDeskItemList* items, std::unique_ptr<CJVShortcut> prototype,
                          QWidget* parent);
  ~CJVShortcutCheckListBox() override;

  // One row per item of the prototype's class, checked as the item is shown.
  virtual void FillBox();
  // Every row's check from its item's shown flag, and back.
  virtual void RefreshChecks();
  virtual void ApplyChecks();
  // The picture of a row; null without an item.
  virtual CImage* GetItemImage(const QString& text, CJVShortcut* item);
  // Gives `check` to the selected rows (the first kMaxSetChecks), or to every row when none is
  // selected. Whether a row's check changed.
  virtual bool SetChecks(bool check);

  // Re-sorts the rows when the mode changes; checks stay with their rows.
  void SetSortMode(int mode);
  int GetSortMode() const { return m_sortMode; }
  // The order of two rows by their items' indexes in the list.
  int CompareItem(int a, int b) const;

  // The item of a row, null when there is none.
  CJVShortcut* ItemOfRow(int row) const;
  bool IsRowChecked(int row) const;
  int SelectedRowCount() const;

 signals:
  // The adult changed a check.
  void modified();

 private:
  class Row;
  void AddRow(int index, bool checked);

  CDeskItemList* m_items;
  std::unique_ptr<CJVShortcut> m_prototype;
  int m_sortMode = 0;
  bool m_filling = false;
};
