// The base of the preferences' pages and of the setup wizard's pages. A page is made with its
// sheet but set up (OnInitPage) only when first shown, and only a page that was set up
// applies: a page never shown writes nothing.
#pragma once

#include <QMessageBox>
#include <QWizardPage>
#include <cstdint>
#include <string>

class QBoxLayout;
class QLineEdit;

class CPrefsBasePage : public QWizardPage {
  Q_OBJECT
 public:
  CPrefsBasePage(int helpContext, QWidget* parent = nullptr);

  int HelpContext() const { return m_helpContext; }
  // Sets the page up the first time; later calls do nothing.
  void SetUp();
  bool IsSetUp() const { return m_setUp; }

  // In the setup wizard: the page became the current one (every time).
  virtual void OnSetActive() {}
  // In the setup wizard: whether the Help button shows while the page is current.
  virtual bool ShowsHelp() const { return true; }

  // Leaving the page for another tab; false keeps it.
  virtual bool OnKillActive() { return true; }
  // The preferences' OK or apply, for a page that was set up; false refuses and keeps the
  // sheet open on this page.
  virtual bool OnApply() { return true; }

  bool IsModified() const { return m_modified; }

 signals:
  void modified();

 protected:
  virtual void OnInitPage() {}
  void SetModified();
  void ClearModified() { m_modified = false; }
  // A password and its confirmation equal, letter case aside; otherwise message 59291 with
  // the focus on an empty confirmation, or 59292.
  bool CheckConfirmation(const QLineEdit* password, QLineEdit* confirm);
  // A paragraph of text, wrapped to the page's width, at the end of `layout`.
  void AddText(QBoxLayout* layout, const QString& text);
  // Message `id` of the desk's table over this page.
  void Tell(uint32_t id, QMessageBox::Icon icon, const std::string& argument = {});

 private:
  const int m_helpContext;
  bool m_setUp = false;
  bool m_modified = false;
};
