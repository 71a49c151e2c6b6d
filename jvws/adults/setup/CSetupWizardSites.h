// The setup wizard's web-sites page: "Voir des sites approuvés" opens the page of approved
// sites in the children's browser, as the web-sites page of the adults' window does; leaving
// the page closes that browser.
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

  QPushButton* ApprovedButton() const { return m_approved; }

 private:
  void CloseBrowser();

  jv::CJoyvaleApp& m_app;
  // Never shown: it only lends its operation.
  std::unique_ptr<CAdultSitesPage> m_sites;
  QPushButton* m_approved = nullptr;
};
