// The base of the adults' window's pages: a page that shows children or desk items as rows of
// a list view (CAdultListCtrl over an AdultListModel) in large icons, small icons or a list,
// with its help (the "Aide" button and F1 open the help at the page's context).
//
// A page is made with the adults' window but set up only when its tab is first shown: then
// OnInitPage runs (a derived page fills its list there). Until then the operations that need
// the rows on screen (re-sorting, the visual order, showing the selection) do nothing.
//
// A derived page lays out its own widgets around List() and answers the operations below:
// UpdateButtons, EditSelected, OnListKey, FillList and SetItemOrder.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <initializer_list>
#include <optional>
#include <vector>

#include "AdultListModel.h"

class CAdultListCtrl;
class QPushButton;
class CApp;
class CImage;
class CJVShortcut;
class CSite;

namespace jv {
class CJoyvaleApp;
}

class CAdultBasePage : public QWidget {
 public:
  // `large` and `small`: the pictures' sizes in the large-icon and in the other views.
  CAdultBasePage(jv::CJoyvaleApp& app, int helpContext, bool dragEnabled, QSize large, QSize small,
                 QWidget* parent = nullptr);
  ~CAdultBasePage() override;

  // FillList, then the rows drawn again.
  virtual void RefreshList();
  // The user (or a re-sort) changed the order of the rows.
  virtual void MarkChanged();
  // The selection changed: the title of the first selected row, or none.
  virtual void UpdateButtons(const std::optional<QString>& firstSelected) = 0;
  // A double click on the list.
  virtual void EditSelected() = 0;
  // A key pressed in the list (a Qt key code; Enter comes as Qt::Key_Return).
  virtual void OnListKey(int key) = 0;
  // Orders the rows by title, ignoring case, when the page is set up; marks it changed.
  virtual void ResortList();
  // Fills the list from the page's data.
  virtual void FillList() = 0;
  // Gives the item of `row` its place `order` among the desk items; false when it cannot.
  virtual bool SetItemOrder(int row, int order) = 0;
  // Files dropped on the list (their full paths, in drop order); the list takes drops only
  // when the page asks it to (CAdultListCtrl::SetAcceptFiles).
  virtual void AddDroppedFiles(const QStringList&) {}

  // 0 large icons, 2 small icons, 3 list (other values: their two low bits).
  void SetViewStyle(int style);
  int ViewStyle() const { return style_; }
  bool IsSetUp() const { return setUp_; }
  bool IsChanged() const { return changed_; }
  int HelpContext() const { return helpContext_; }

  // A row at the end with the picture (palette index 10 shows the list's background), the
  // title, the second text (empty for none) and the page's data; its index.
  int AddItem(const CImage& picture, const QString& title, const QString& second,
              const QVariant& data);
  // The row's new picture and title.
  void UpdateItem(const CImage& picture, const QString& title, int row);
  // The first site of the desk items whose title and item name are the row's title and second
  // text, compared exactly; null when none is (the site is gone, or the row is not a site's).
  CSite* FindSiteForRow(int row) const;
  // The same for a program.
  CApp* FindAppForRow(int row) const;
  // The selected rows, lowest first.
  std::vector<int> SelectedRows() const;
  void DeleteItem(int row);
  void ClearList();
  // The first row whose title is `title`, ignoring case, and whose second text is `second`
  // exactly; -1 when none.
  int FindRow(const QString& title, const QString& second) const;
  void ClearSelection();
  // Scrolls the first selected row into view, when the page is set up.
  void EnsureSelectionVisible();
  // When the page is set up and changed: gives every row its place as the view shows it
  // (SetItemOrder with 0, 1, 2 … in reading order); the page is then unchanged.
  void SaveVisualOrder();

  CAdultListCtrl* List() const { return list_; }
  AdultListModel& Model() { return model_; }
  const AdultListModel& Model() const { return model_; }
  jv::CJoyvaleApp& App() const { return app_; }

  // A desk item's picture; an empty one when it has none.
  static const CImage& ItemPicture(CJVShortcut& item);
  // The picture as a row shows it at `size`: index 10 transparent, and the colour
  // RGB(255, 248, 248) turned into the list's background colour.
  QPixmap RowPixmap(const CImage& picture, QSize size) const;

 protected:
  // Lays the page out: `intro` above the list, the groups of buttons in a column at its right
  // (a gap between groups) and the "Aide" button at the foot of the column.
  void LayOutPage(const QString& intro,
                  std::initializer_list<std::initializer_list<QPushButton*>> buttonGroups);
  // The first showing of the page: the set-up flag is on and the view style applied.
  virtual void OnInitPage() {}
  void ShowHelp();

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QIcon RowPicture(const CImage& picture) const;
  template <typename Item>
  Item* FindItemForRow(int row) const;

  jv::CJoyvaleApp& app_;
  const int helpContext_;
  const QSize large_;
  const QSize small_;
  AdultListModel model_;
  CAdultListCtrl* list_;
  int style_ = 0;
  bool setUp_ = false;
  bool changed_ = false;
};
