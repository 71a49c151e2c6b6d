// The programs page of the adults' window, "Applications": every program of the base list
// with its picture and title, in title order. From it the adults add programs (the search of
// the Start menus or the file dialog, or files dropped on the list), change a program's
// settings, start it, and remove programs from every child's desk. At most kMaxRows programs.
#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "CAdultBasePage.h"
#include "ProgramHelp.h"

class CAdultViewPage;
class CApp;
class QPushButton;

class CAdultAppsPage : public CAdultBasePage {
 public:
  static constexpr int kHelpContext = jv::kProgramsPageHelpContext;
  static constexpr int kMaxRows = 300;

  explicit CAdultAppsPage(jv::CJoyvaleApp& app, QWidget* parent = nullptr);
  ~CAdultAppsPage() override;

  // The programs page of the open adults' window; null when there is none.
  static CAdultAppsPage* Current();
  // The desk-view page that hears of added, changed and removed programs.
  void SetViewPage(CAdultViewPage* view) { m_view = view; }

  void UpdateButtons(const std::optional<QString>& firstSelected) override;
  void EditSelected() override;
  void OnListKey(int key) override;
  void FillList() override;
  bool SetItemOrder(int, int) override { return false; }
  void AddDroppedFiles(const QStringList& paths) override;

  // A program just added: its row (when the page is set up), selected, and its row on the
  // desk-view page.
  void AddAppItem(CApp& program);

  // "Ajouter...", "Paramètres..." (also a double click and Enter), "Lancer" and "Supprimer"
  // (also the Delete key).
  void OnAdd();
  void OnSettings();
  void OnLaunch();
  void OnRemove();

  QPushButton* AddButton() const { return m_add; }
  QPushButton* RemoveButton() const { return m_remove; }
  QPushButton* SettingsButton() const { return m_settings; }
  QPushButton* LaunchButton() const { return m_launch; }

 protected:
  void OnInitPage() override;

 private:
  std::vector<int> SelectedRows() const;
  // "Ajouter..." and dropping files while the list has fewer than kMaxRows rows.
  void UpdateAddButton();

  CAdultViewPage* m_view = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_remove = nullptr;
  QPushButton* m_settings = nullptr;
  QPushButton* m_launch = nullptr;
};
