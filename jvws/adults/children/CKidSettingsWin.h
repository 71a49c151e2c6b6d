// The child settings window: the sheet in which the adults edit one child ("Paramètres..." on
// the children page) or enter new children one after another ("Ajouter..."). Its pages: the
// general settings, the web time, and the programs and web sites the child's desk shows.
// Nothing reaches the child's files before the adult confirms: OK ("Terminer" for new
// children) or the apply button ("Ajouter" for new children, which saves the child on screen
// and starts the next one).
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class CKid;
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

  // The steps the greeting buttons and the accessories page add to the sheet; each does
  // nothing while it is not set.
  struct Extensions {
    // Before saving, while the accessories page is the current one: false keeps the sheet
    // open.
    std::function<bool()> validateCurrentPage;
    // Settles the child's greeting once its folder exists, before the child is written.
    std::function<void(CKid&)> settleGreeting;
    // Writes what the child's record does not hold, after it was written.
    std::function<void(CKid&)> saveAfterKid;
    // Loads the next child's values (add mode).
    std::function<void(CKid&)> loadFromKid;
  };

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
  Extensions& GetExtensions() { return m_extensions; }

  // The checks that must pass before the sheet saves: the current page's own (the web
  // minutes), then the names. On a name problem the general page is shown, with the
  // message and the focus on the name.
  bool ValidatePages();
  // Writes the sheet into the child and its files; false when the child could not be
  // written (the adult was told).
  bool ApplyToKid();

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
  CKidSetBasePage* CurrentPage() const;

  jv::CJoyvaleApp& m_app;
  CKid* m_kid;
  bool m_ownsKid;
  bool m_addMode;
  bool m_savedByAdd = false;
  std::string m_rememberedFirst;
  std::string m_rememberedLast;
  std::function<void(CKid*)> m_addKidItem;
  Extensions m_extensions;
  int m_lastPage = 0;

  QTabWidget* m_tabs = nullptr;
  CKidSetSettingsPage* m_general = nullptr;
  CKidSetWebSettingsPage* m_web = nullptr;
  CKidSetLimitAppsPage* m_apps = nullptr;
  CKidSetLimitSitesPage* m_sites = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_apply = nullptr;
  QPushButton* m_help = nullptr;
};
