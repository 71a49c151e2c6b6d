// The setup wizard's web-sites page: "Voir des sites approuvés" opens the page of approved
// sites in the children's browser, as the web-sites page of the adults' window does, without
// filtering; leaving the page, or the wizard by any way, closes that browser and puts the
// site database back under no user, as the children's screens have it.
#pragma once

#include <memory>

#include "CPrefsBasePage.h"
#include "ProgramHelp.h"

class CAdultSitesPage;
class QPushButton;

namespace jv {
class CJoyvaleApp;
}

class CSetupWizardSites : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kWizardSitesHelpContext;

  explicit CSetupWizardSites(jv::CJoyvaleApp& app, QWidget* parent = nullptr);
  ~CSetupWizardSites() override;

  void OnViewApproved();
  // Next and Back close the browser the page opened.
  bool validatePage() override;
  void cleanupPage() override;
  // Closes the browser the page opened, if any, and filters the site database again.
  void CloseBrowser();

  QPushButton* ApprovedButton() const { return m_approved; }

 private:
  jv::CJoyvaleApp& m_app;
  // Never shown: it only lends its operation.
  std::unique_ptr<CAdultSitesPage> m_sites;
  QPushButton* m_approved = nullptr;
  bool m_browserOpened = false;
};
