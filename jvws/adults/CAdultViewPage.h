// The desk-view page, "Ordre du bureau": every desk item, programs and web sites together, in
// the order the desks show them. The parent orders them by dragging in the large-icon view or
// by the sort commands; the order shown is written into the items (their "Order") when the
// page goes. The programs and web-sites pages tell it of items added, changed and removed.
#pragma once

#include <unordered_map>

#include "CAdultBasePage.h"

class CJVShortcut;
class CJVShortcutList;

class CAdultViewPage final : public CAdultBasePage {
 public:
  enum SortOrder : int { kAlphabetical = 0, kProgramsFirst = 1, kSitesFirst = 2 };

  explicit CAdultViewPage(jv::CJoyvaleApp& app, QWidget* parent = nullptr);
  // Writes the order shown (when set up and changed), else makes every item's order its index.
  ~CAdultViewPage() override;

  // Alphabetical (ignoring case), programs first or sites first, each group by title.
  void SetSortOrder(int order);
  // When set up: a row at the end for a new item; the page is changed.
  void AddDeskItem(CJVShortcut& item);
  // When set up: the row of the item goes; the page is changed.
  void RemoveDeskItem(const CJVShortcut& item);
  // When set up: the row shown under `formerTitle` gets the item's picture and title.
  void UpdateDeskItem(const QString& formerTitle, CJVShortcut& item);

  void UpdateButtons(const std::optional<QString>&) override {}
  void EditSelected() override {}
  void OnListKey(int) override {}
  void FillList() override;
  // Moves the row's item to place `order` in the desk items and writes its order.
  bool SetItemOrder(int row, int order) override;

 protected:
  void OnInitPage() override;

 private:
  CJVShortcutList* Items() const;
  void AddRow(CJVShortcut& item, int data);

  // The order each shown item's file holds, so that only changed places are written.
  std::unordered_map<const CJVShortcut*, int> storedOrders_;
};
