// The setup wizard: nine pages that walk a parent through the first settings (the adults'
// password, start-up and exit, the first children, the programs found on the computer, the
// Internet connection and the approved sites). The pages collect their answers; Finish writes
// them in page order. Only the intro's check, the Internet connection (on its Next) and the
// children added with "Ajouter un autre enfant" are written before Finish.
#pragma once

#include <QWizard>
#include <functional>

class CKid;
class CPrefsBasePage;
class CPrefsPasswordPage;
class CPrefsWebPage;
class CSetWizAddKid;
class CSetWizStartupExitPage;
class CSetupWizardAddApp;
class CSetupWizardIntro;
class CSetupWizardSites;

namespace jv {
class CJoyvaleApp;
}

class CSetupWizard : public QWizard {
  Q_OBJECT
 public:
  enum PageId {
    kIntro,
    kPassword,
    kStartupExit,
    kAddKid,
    kAddInst,
    kAddApp,
    kWeb,
    kSites,
    kFinish
  };

  // `addKidItem`: the children page's list, told of each child saved.
  CSetupWizard(jv::CJoyvaleApp& app, std::function<void(CKid*)> addKidItem, QWidget* parent);

  // Runs the wizard; after Finish, applies the pages under a wait cursor.
  int DoModal();
  // Finish: the password, start-up and exit, the child on screen, the programs, the Internet.
  void ApplyPages();
  void OnHelp();

  CSetupWizardIntro* IntroPage() const { return m_intro; }
  CPrefsPasswordPage* PasswordPage() const { return m_password; }
  CSetWizStartupExitPage* StartupExitPage() const { return m_startupExit; }
  CSetWizAddKid* AddKidPage() const { return m_addKid; }
  CSetupWizardAddApp* ProgramsPage() const { return m_programs; }
  CPrefsWebPage* WebPage() const { return m_web; }
  CSetupWizardSites* SitesPage() const { return m_sites; }

 protected:
  // However the wizard ends (Finish, Cancel, Escape, its window closed), the browser of the
  // approved sites goes with it.
  void done(int result) override;

 private:
  void OnPageChanged(int id);
  CPrefsBasePage* PageAt(int id) const;

  CSetupWizardIntro* m_intro = nullptr;
  CPrefsPasswordPage* m_password = nullptr;
  CSetWizStartupExitPage* m_startupExit = nullptr;
  CSetWizAddKid* m_addKid = nullptr;
  CSetupWizardAddApp* m_programs = nullptr;
  CPrefsWebPage* m_web = nullptr;
  CSetupWizardSites* m_sites = nullptr;
};
