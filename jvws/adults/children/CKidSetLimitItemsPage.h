// A show/hide page of the child settings window: the programs, or the web sites, of the
// desk-item list in a check list, checked when the child's desk shows them, sorted by name or
// in desk order (kept in a general setting), with buttons that show or hide the selected
// items, or all of them when none is selected.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "CKidSetBasePage.h"

class CDeskItemList;
class CJVShortcutCheckListBox;
class CKid;
class QPushButton;
class QRadioButton;

class CKidSetLimitItemsPage : public CKidSetBasePage {
  Q_OBJECT
 public:
  using MakeCheckList = std::function<CJVShortcutCheckListBox*(CDeskItemList*, QWidget*)>;

  ~CKidSetLimitItemsPage() override;

  // Gives the child's hidden items to the desk-item list, which marks each item shown or
  // hidden, and the list's checks from them.
  void LoadFromKid(CKid& kid);
  // The checks into the items' shown flags.
  void ApplyChecks();

  CJVShortcutCheckListBox* CheckList() const { return m_list; }
  QRadioButton* ByNameRadio() const { return m_byName; }
  QRadioButton* DeskOrderRadio() const { return m_deskOrder; }
  QPushButton* ShowButton() const { return m_show; }
  QPushButton* HideButton() const { return m_hide; }

  // "Afficher" / "Tout afficher" and "Masquer" / "Tout masquer".
  void OnShow();
  void OnHide();
  // The buttons' captions and states for the selection.
  void UpdateButtons();

 protected:
  // `orderSetting` the general setting of the order; `intro` the page's explanation.
  CKidSetLimitItemsPage(int helpContext, CKidSettingsWin* sheet, CDeskItemList* items,
                        uint32_t orderSetting, const QString& intro, const MakeCheckList& make);

 private:
  void SetChecks(bool check);
  void OnOrderChanged();

  CDeskItemList* m_items;
  uint32_t m_orderSetting;
  CJVShortcutCheckListBox* m_list = nullptr;
  QRadioButton* m_byName = nullptr;
  QRadioButton* m_deskOrder = nullptr;
  QPushButton* m_show = nullptr;
  QPushButton* m_hide = nullptr;
};
