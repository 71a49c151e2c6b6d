// The web-sites page of the adults' window, "Sites Web": every site of the desk items with its
// picture. From it the adults add sites by hand, change and delete them, import Internet
// shortcuts, saved pages and site lists (also by dropping them on the list), visit a site in
// the children's browser as a child sees it or without restriction, and open the page of
// approved sites. The desk's DDE open command and the setup wizard make a page without showing
// it to reach these operations; such a page has no site-database user of its own.
#pragma once

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "CAdultBasePage.h"
#include "ProgramHelp.h"

class CAdultViewPage;
class CSite;
class QPushButton;

class CAdultSitesPage : public CAdultBasePage {
 public:
  static constexpr int kHelpContext = jv::kSitesPageHelpContext;

  explicit CAdultSitesPage(jv::CJoyvaleApp& app, QWidget* parent = nullptr);
  // Closes the browsers the page opened and deletes its site-database user, when it made one.
  ~CAdultSitesPage() override;

  // The desk-view page told of sites added, changed and removed; none without a window.
  void SetViewPage(CAdultViewPage* viewPage) { viewPage_ = viewPage; }

  void UpdateButtons(const std::optional<QString>& firstSelected) override;
  void EditSelected() override;
  void OnListKey(int key) override;
  void FillList() override;
  bool SetItemOrder(int, int) override { return false; }
  // Files dropped on the list (each name cut at 260 characters), brought to AddSitesFromFiles.
  void AddDroppedFiles(const QStringList& paths) override;

  // A row for a site just added, selected and focused; the desk-view page gets it too.
  void AddSiteToList(CSite& site);
  // Files dropped or chosen to import: Internet shortcuts are added as sites,
  // site lists imported, and anything else offered in the site chooser.
  void AddSitesFromFiles(QStringList names);

  // "Ajouter...", "Paramètres..." (also a double click and Enter), "Supprimer" (also the
  // Delete key), "Importer...", "Lancer le navigateur" / "Visite du site..." and "Voir des
  // sites approuvés".
  void OnAdd();
  void OnSettings();
  void OnRemove();
  void OnImport();
  void OnVisit();
  void ViewApprovedSites();

  // Where the import starts: the user's download folder, else the home folder.
  static QString FavoritesFolder();
  // The site-database user of the child's-view visits; 65535 when the page has none.
  int SiteUserId() const { return userId_; }

  QPushButton* AddButton() const { return add_; }
  QPushButton* RemoveButton() const { return remove_; }
  QPushButton* SettingsButton() const { return settings_; }
  QPushButton* ImportButton() const { return import_; }
  QPushButton* ApprovedButton() const { return approved_; }
  QPushButton* BrowserButton() const { return browser_; }

 protected:
  void OnInitPage() override;

 private:
  // "Ajouter..." and drops while the list holds fewer than the sites the desk takes.
  void UpdateAddState();
  // The page's own item, for the browser it opens.
  CSite& BrowserItem();
  // The browser switches of the adults' visits: "/l " when the online service is used, "/a".
  static std::string VisitSwitches();
  // The site chooser on files that are not all Internet shortcuts; true on OK.
  bool ChooseSitesFrom(const QStringList& names);

  CAdultViewPage* viewPage_ = nullptr;
  int userId_;
  std::unique_ptr<CSite> browserItem_;
  QPushButton* add_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* settings_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* approved_ = nullptr;
  QPushButton* browser_ = nullptr;
};
