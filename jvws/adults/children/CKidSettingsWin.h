// The child settings window: the sheet in which the adults edit one child ("Paramètres..." on
// the children page) or enter new children one after another ("Ajouter..."). Its pages: the
// general settings with the greeting, the web time, the desk accessories, and the programs
// and web sites the child's desk shows.
// Nothing reaches the child's files before the adult confirms: OK ("Terminer" for new
// children) or the apply button ("Ajouter" for new children, which saves the child on screen
// and starts the next one).
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class CKid;
class CKidSetAccessoriesPage;
class CKidSetBasePage;
class CKidSetLimitAppsPage;
class CKidSetLimitSitesPage;
class CKidSetSettingsPage;
class CKidSetWebSettingsPage;
class QPushButton;
class QTabWidget;

namespace jv {
class CJoyvaleApp;
}

class CKidSettingsWin : public QDialog {
  Q_OBJECT
 public:
  // A family holds at most this many children, the guest included.
  static constexpr int kMaxKids = 100;

  // With `kid`, edit mode for that child; with null, add mode for new children, each one
  // handed to `addKidItem` (the children page's list) once saved. `firstPage` the tab shown
  // first.
  CKidSettingsWin(jv::CJoyvaleApp& app, CKid* kid, std::function<void(CKid*)> addKidItem,
                  int firstPage, QWidget* parent);
  ~CKidSettingsWin() override;

  int DoModal() { return exec(); }
  bool IsAddMode() const { return m_addMode; }
  CKid* GetKid() const { return m_kid; }
  // Whether "Ajouter" saved a child.
  bool SavedByAdd() const { return m_savedByAdd; }

  // The checks that must pass before the sheet saves: the current page's own (the web
  // minutes, an accessory's launch path), then the names. On a name problem the general page is
  // shown, with the message and the focus on the name.
  bool ValidatePages();
  // Writes the sheet into the child and its files; false when the child could not be
  // written (the adult was told).
  bool ApplyToKid();

  // Cancel: nothing more is saved, and a greeting recorded on the general page is dropped.
  void reject() override;
  // OK ("Terminer"): saves when something changed, then closes.
  void OnOK();
  // The apply button ("Ajouter"): saves; in add mode starts the next child, or closes once
  // the family is full.
  void OnApply();
  // The help at the current page's topic.
  void OnHelp();
  // Something changed: the apply button is enabled.
  void SetModified();
  bool IsModified() const;

  CKidSetSettingsPage* GeneralPage() const { return m_general; }
  CKidSetWebSettingsPage* WebPage() const { return m_web; }
  CKidSetAccessoriesPage* AccessoriesPage() const { return m_accessories; }
  CKidSetLimitAppsPage* AppsPage() const { return m_apps; }
  CKidSetLimitSitesPage* SitesPage() const { return m_sites; }
  QTabWidget* Tabs() const { return m_tabs; }
  QPushButton* OkButton() const { return m_ok; }
  QPushButton* ApplyButton() const { return m_apply; }
  QPushButton* CancelButton() const { return m_cancel; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool Save();
  void LoadPages();
  void StartNextKid();
  void RememberNames();
  void UpdateCaption();
  void OnPageChanged(int index);
  // The page's own check before it is left or saved from.
  bool ValidatePage(CKidSetBasePage* page);
  CKidSetBasePage* CurrentPage() const;

  jv::CJoyvaleApp& m_app;
  CKid* m_kid;
  bool m_ownsKid;
  bool m_addMode;
  bool m_savedByAdd = false;
  std::string m_rememberedFirst;
  std::string m_rememberedLast;
  std::function<void(CKid*)> m_addKidItem;
  int m_lastPage = 0;

  QTabWidget* m_tabs = nullptr;
  CKidSetSettingsPage* m_general = nullptr;
  CKidSetWebSettingsPage* m_web = nullptr;
  CKidSetAccessoriesPage* m_accessories = nullptr;
  CKidSetLimitAppsPage* m_apps = nullptr;
  CKidSetLimitSitesPage* m_sites = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_apply = nullptr;
  QPushButton* m_help = nullptr;
};
