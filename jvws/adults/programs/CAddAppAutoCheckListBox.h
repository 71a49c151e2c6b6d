// The check list of the programs found in the Start menus (StartMenuSearch.h), from which the
// adults mark the programs to put on the desks. Making it runs the whole search on a worker
// thread under the progress window, whose Cancel ends the search early; the list then owns
// the found programs. Its rows show the titles, first unchecked.
//
// The programs page's search dialog and the setup wizard's programs page use it the same way:
// check the limit (CheckProgramLimit), then add what is checked (AddCheckedItems, or
// ApplyChecks).
#pragma once

#include <QString>
#include <memory>

#include "CJVShortcutCheckListBox.h"

class CStartMenuApp;
namespace jv {
class CJoyvaleApp;
}

class CAddAppAutoCheckListBox : public CJVShortcutCheckListBox {
 public:
  // At most this many programs on the desks: those there plus those to add.
  static constexpr int kMaxPrograms = 300;

  // Searches the Start menus; the rows are made by FillBox.
  CAddAppAutoCheckListBox(jv::CJoyvaleApp& app, QWidget* parent);
  ~CAddAppAutoCheckListBox() override;

  // The checks are the adults' own: nothing to read back from the found programs.
  void RefreshChecks() override {}
  // AddCheckedItems.
  void ApplyChecks() override;
  // The found program's picture: its icon, else picture 1899.
  CImage* GetItemImage(const QString& text, CJVShortcut* item) override;

  int FoundCount() const;
  // The found program at `index`, in the order found; null when there is none.
  CStartMenuApp* FoundAt(int index) const;
  // Whether the adults stopped the search with Cancel.
  bool WasCancelled() const { return m_cancelled; }

  // The first row whose text is exactly `title`; -1 when none is.
  int FindRowByTitle(const QString& title) const;
  // Marks each found program whose row is checked; marks are never cleared. The number of
  // marked programs.
  int MarkCheckedItems();
  // Marks the checked programs and adds every marked one to the base list (AddProgramFromPath)
  // in the order found, under a progress window.
  void AddCheckedItems();

  int CheckedCount() const;
  // How many programs the desks would hold beyond kMaxPrograms with the checked ones added;
  // 0 when they fit.
  int CountOverLimit() const;
  // When the checked programs do not fit, tells the adults by how many (a warning over
  // `parent`) and returns false.
  bool CheckProgramLimit(QWidget* parent) const;

 private:
  class FoundList;
  struct Search;

  CAddAppAutoCheckListBox(jv::CJoyvaleApp& app, Search search, QWidget* parent);
  // Runs the search under the progress window.
  static Search RunSearch();

  jv::CJoyvaleApp& m_app;
  std::unique_ptr<FoundList> m_found;
  bool m_cancelled = false;
};
