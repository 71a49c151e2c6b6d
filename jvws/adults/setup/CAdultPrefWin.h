// The preferences ("Options..." of the adults' menu): six tabs for the adults' password, the
// start-up, the child's way out, the Internet connection, America Online, and sounds and
// display scaling. A tab is set up when first shown; OK and "Appliquer" apply the tabs that
// were shown, in tab order, and a refusing tab keeps the sheet open on it. Help opens at the
// current tab's topic.
#pragma once

#include <QDialog>
#include <vector>

class CPrefsAOLPage;
class CPrefsBasePage;
class CPrefsExitPage;
class CPrefsPasswordPage;
class CPrefsSoundPage;
class CPrefsStartupPage;
class CPrefsWebPage;
class QPushButton;
class QTabWidget;

class CAdultPrefWin : public QDialog {
  Q_OBJECT
 public:
  enum Tab { kPassword, kStartup, kExit, kWeb, kAol, kSound };

  explicit CAdultPrefWin(QWidget* parent);

  int DoModal() { return exec(); }
  // Shows a tab, as a click on it does (the tab left may refuse).
  void ShowTab(int tab);
  // Applies the tabs that were shown; false when one refused.
  bool ApplyShownPages();
  void OnOK();
  void OnHelp();

  QTabWidget* Tabs() const { return m_tabs; }
  CPrefsPasswordPage* PasswordPage() const { return m_password; }
  CPrefsStartupPage* StartupPage() const { return m_startup; }
  CPrefsExitPage* ExitPage() const { return m_exit; }
  CPrefsWebPage* WebPage() const { return m_web; }
  CPrefsAOLPage* AolPage() const { return m_aol; }
  CPrefsSoundPage* SoundPage() const { return m_sound; }
  QPushButton* OkButton() const { return m_ok; }
  QPushButton* ApplyButton() const { return m_apply; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AddPage(CPrefsBasePage* page, const QString& caption);
  void OnTabChanged(int index);
  CPrefsBasePage* CurrentPage() const;

  QTabWidget* m_tabs = nullptr;
  std::vector<CPrefsBasePage*> m_pages;
  int m_shownTab = 0;
  CPrefsPasswordPage* m_password = nullptr;
  CPrefsStartupPage* m_startup = nullptr;
  CPrefsExitPage* m_exit = nullptr;
  CPrefsWebPage* m_web = nullptr;
  CPrefsAOLPage* m_aol = nullptr;
  CPrefsSoundPage* m_sound = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_apply = nullptr;
};
