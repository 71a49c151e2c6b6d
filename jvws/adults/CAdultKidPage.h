// The children page of the adults' window: every child of the family with its picture and
// shown name, the guest first and the others in name order. From it the adults add children,
// open a child's settings, or remove children with everything that belongs to them.
//
// A row holds its child itself, not only the name it shows: "Anne Marie" without a last name
// and "Anne" "Marie" show the same text and stay two children.
#pragma once

#include <functional>
#include <optional>

#include "CAdultBasePage.h"
#include "ProgramHelp.h"

class CKid;
class CKidList;
class QPushButton;

class CAdultKidPage : public CAdultBasePage {
 public:
  static constexpr int kHelpContext = jv::kChildrenPageHelpContext;
  // New children can be added while the list has fewer rows than this.
  static constexpr int kMaxRows = 100;

  explicit CAdultKidPage(jv::CJoyvaleApp& app, QWidget* parent = nullptr);

  // The guest first; the other children by their shown names without regard to case:
  // -1, 0 or 1.
  static int CompareKids(const CKid& a, const CKid& b);

  void RefreshList() override;
  void MarkChanged() override {}
  void UpdateButtons(const std::optional<QString>& firstSelected) override;
  void EditSelected() override;
  void OnListKey(int key) override;
  void ResortList() override;
  void FillList() override;
  bool SetItemOrder(int, int) override { return false; }

  // Takes the application's child list (made when needed); whether the page had one.
  virtual bool ReloadKidList();

  // A row for a child just saved, selected and focused.
  void AddKidItem(CKid* kid);
  // The child a row holds; null when it is no longer in the list.
  CKid* FindKidForRow(int row) const;
  // The row of a child; the row count when there is none.
  int FindRowOfKid(const CKid* kid) const;

  // "Ajouter...", "Paramètres..." (also a double click and Enter) and "Supprimer" (also the
  // Delete key).
  void OnAdd();
  void OnSettings();
  void OnRemove();

  // Writes the desk order shown on the desk-view page, before a child's settings open.
  void SetSaveDeskOrder(std::function<void()> save) { m_saveDeskOrder = std::move(save); }

  QPushButton* AddButton() const { return m_add; }
  QPushButton* RemoveButton() const { return m_remove; }
  QPushButton* SettingsButton() const { return m_settings; }

 protected:
  void OnInitPage() override;

 private:
  void UpdateAddButton();
  void SaveDeskOrder();

  CKidList* m_kids = nullptr;
  std::function<void()> m_saveDeskOrder;
  QPushButton* m_add = nullptr;
  QPushButton* m_remove = nullptr;
  QPushButton* m_settings = nullptr;
};
