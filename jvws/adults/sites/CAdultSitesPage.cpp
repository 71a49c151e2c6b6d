/*
 * Shows the desk's web sites as a sorted list and carries out adding, changing, removing,
 * importing and visiting them. OnInitPage makes a site-database user, fills the list and registers
 * a listener, through which later additions get their rows; the destructor undoes this. Chosen and
 * dropped files meet in AddSitesFromFiles, which imports them directly or hands them to the site
 * chooser. A visit sets the database's filtering first and then opens the browser. Row numbers
 * hold only until the list is sorted or a row is deleted, so the handlers finish with a row before
 * that.
 */
#include "CAdultSitesPage.h"

#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>

#include "AdultText.h"
#include "CAdultListCtrl.h"
#include "CAdultViewPage.h"
#include "CImage.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CProcessingThread.h"
#include "CShellLinkObject.h"
#include "CSite.h"
#include "CSiteChooserDlg.h"
#include "CSiteDatabase.h"
#include "CSiteSettings.h"
#include "CVisitSiteDlg.h"
#include "DeskStrings.h"
#include "FileNames.h"
#include "GeneralSettings.h"
#include "SiteListImport.h"
#include "SiteOperations.h"
#include "WaitCursor.h"
#include "XdgFolders.h"

namespace {

// Dropped names longer than this are cut, as the system's file names are.
constexpr int kMaxDroppedName = 260;
// Shortcuts followed to their targets, at most, for one set of names: a shortcut to itself
// or a ring of them ends.
constexpr int kMaxShortcutHops = 32;

// "AOLBeingUsed": the web is reached through the online-service client.
bool OnlineServiceUsed() {
  return jv::ReadGeneralInt(jv::IDS_AOL_BEING_USED, 0) != 0;
}

QStringList ChooseFilesToImport(QWidget* parent, const QString& folder) {
  // Symbolic links keep their own names, since AddSitesFromFiles decides by the ending of the
  // name.
  return QFileDialog::getOpenFileNames(
      parent, AdultText(jv::IDS_IMPORT_SITES_TITLE), folder,
      QStringLiteral("Listes de sites et raccourcis Internet (*.htm *.html *.url);;"
                     "Raccourcis Internet (*.url);;Pages Web (*.htm *.html);;"
                     "Tous les fichiers (*)"),
      nullptr, QFileDialog::DontResolveSymlinks);
}

}  // namespace

// Builds only the controls. The list stays empty and userId_ stays kSiteUserNone until OnInitPage
// runs, and the destructor relies on that value to know whether there is a database user to
// delete. Nothing is selected yet, so two buttons start disabled until UpdateButtons enables them.
CAdultSitesPage::CAdultSitesPage(jv::CJoyvaleApp& app, QWidget* parent)
    : CAdultBasePage(app, kHelpContext, false, QSize(32, 32), QSize(16, 16), parent),
      userId_(kSiteUserNone) {
  add_ = new QPushButton(QStringLiteral("Ajouter..."), this);
  remove_ = new QPushButton(QStringLiteral("Supprimer"), this);
  settings_ = new QPushButton(QStringLiteral("Paramètres..."), this);
  import_ = new QPushButton(QStringLiteral("Importer..."), this);
  approved_ = new QPushButton(QStringLiteral("Voir des sites approuvés"), this);
  browser_ = new QPushButton(AdultText(jv::IDS_START_BROWSER), this);
  remove_->setEnabled(false);
  settings_->setEnabled(false);
  LayOutPage(QStringLiteral("Cet onglet affiche tous les sites Web actuellement dans Joyvale."),
             {{add_, remove_, settings_, import_}, {approved_, browser_}});
  connect(add_, &QPushButton::clicked, this, &CAdultSitesPage::OnAdd);
  connect(remove_, &QPushButton::clicked, this, &CAdultSitesPage::OnRemove);
  connect(settings_, &QPushButton::clicked, this, &CAdultSitesPage::OnSettings);
  connect(import_, &QPushButton::clicked, this, &CAdultSitesPage::OnImport);
  connect(approved_, &QPushButton::clicked, this, &CAdultSitesPage::ViewApprovedSites);
  connect(browser_, &QPushButton::clicked, this, &CAdultSitesPage::OnVisit);
}

// The listener goes first, because it holds a pointer to this page. The browsers are closed before
// the database user is cleared and deleted, as OnVisit may have opened one under that user.
CAdultSitesPage::~CAdultSitesPage() {
  jv::RemoveSiteAddedListener(this);
  if (userId_ == kSiteUserNone) return;
  if (CSite* approved = App().GetApprovedSitesItem()) approved->CloseBrowser();
  if (browserItem_) browserItem_->CloseBrowser();
  ClearSiteDatabaseUser();
  DeleteSiteDatabaseUser(userId_);
}

void CAdultSitesPage::OnInitPage() {
  userId_ = CreateSiteDatabaseUser();
  const WaitCursor wait;
  App().RestorePaletteEntry();
  FillList();
  UpdateAddState();
  // Registered after FillList, which has by then made rows for the sites already on the desk; from
  // here on each reported site adds one row.
  jv::AddSiteAddedListener(this, [this](CSite& site) { AddSiteToList(site); });
}

// Empties the list first, so a second call doubles nothing. Without a desk list it stays empty,
// and the return comes before the progress display is started, so none is left unfinished. Sorting
// waits until all rows are in.
void CAdultSitesPage::FillList() {
  ClearList();
  const CJVShortcutList* items = App().GetDeskItemList();
  if (items == nullptr) return;
  const std::vector<CSite*> sites = items->GetSites();
  CProcessingThread* progress =
      StartProcessingThread(0, int(sites.size()), AdultText(jv::IDS_READING_SITES), false, true);
  int step = 0;
  for (CSite* site : sites) {
    AddItem(ItemPicture(*site), QString::fromStdString(site->GetTitle()),
            QString::fromStdString(site->GetItemName()), QVariant());
    progress->GetDialog()->SetPosition(++step);
  }
  ResortList();
  progress->Finish();
}

// Removing works on one row or more, settings on exactly one. Several selected rows give the
// browser button the same text as none, because OnVisit then opens the approved-sites page instead
// of a site.
void CAdultSitesPage::UpdateButtons(const std::optional<QString>& firstSelected) {
  const size_t selected = firstSelected ? SelectedRows().size() : 0;
  if (selected == 0 || App().GetDeskItemList() == nullptr) App().SetCurrentSite(nullptr);
  remove_->setEnabled(selected > 0);
  settings_->setEnabled(selected == 1);
  browser_->setText(AdultText(selected == 1 ? jv::IDS_VISIT_SITE : jv::IDS_START_BROWSER));
}

// Has to run whenever the number of rows changes: at kMaxSites both the add button and the
// dropping of files are switched off, and a removal switches them on again.
void CAdultSitesPage::UpdateAddState() {
  const bool room = Model().Count() < jv::kMaxSites;
  add_->setEnabled(room);
  List()->SetAcceptFiles(room);
}

void CAdultSitesPage::EditSelected() {
  if (SelectedRows().size() == 1) OnSettings();
}

// Keys do not pass through the buttons, so the conditions under which UpdateButtons enables them
// are tested again here.
void CAdultSitesPage::OnListKey(int key) {
  if (key == Qt::Key_Delete && !SelectedRows().empty()) {
    OnRemove();
  } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SelectedRows().size() == 1) {
    OnSettings();
  }
}

// Called by the listener for each site added, whichever way it came. The row number from AddItem
// is used for the selection before ResortList, which may move the row.
void CAdultSitesPage::AddSiteToList(CSite& site) {
  const int row = AddItem(ItemPicture(site), QString::fromStdString(site.GetTitle()),
                          QString::fromStdString(site.GetItemName()), QVariant());
  if (viewPage_) viewPage_->AddDeskItem(site);
  const QModelIndex index = Model().index(row);
  List()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
  // Moves the keyboard position to the new row; NoUpdate leaves the selection just made as it is.
  List()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  UpdateAddState();
  ResortList();
  EnsureSelectionVisible();
}

// Adds no row itself: a new site reaches the list through AddSiteToList. The limit is tested here
// too, although UpdateAddState disables the button at the same count.
void CAdultSitesPage::OnAdd() {
  if (Model().Count() + 1 > jv::kMaxSites) {
    QMessageBox::warning(this, AdultText(jv::IDS_PRODUCT_NAME),
                         AdultText(jv::IDS_REMOVE_ITEM_BEFORE_ADDING));
  } else {
    ClearSelection();
    CSiteSettings dialog(App(), nullptr, this);
    dialog.RunModal();
  }
  List()->setFocus();
  EnsureSelectionVisible();
}

void CAdultSitesPage::OnSettings() {
  const std::vector<int> rows = SelectedRows();
  CSite* site = rows.empty() ? nullptr : FindSiteForRow(rows.front());
  if (site == nullptr) {
    QMessageBox::information(this, AdultText(jv::IDS_PRODUCT_NAME),
                             AdultText(jv::IDS_SELECT_SITE_FIRST));
    return;
  }
  App().SetCurrentSite(site);
  // Taken before the dialog, which may change the title: the view page is given the former title
  // to find its item by.
  const QString formerTitle = Model().Row(rows.front()).title;
  CSiteSettings dialog(App(), site, this);
  if (dialog.RunModal() == QDialog::Accepted) {
    if (viewPage_) viewPage_->UpdateDeskItem(formerTitle, *site);
    // The row is updated before sorting, while rows.front() still points to this site.
    UpdateItem(ItemPicture(*site), QString::fromStdString(site->GetTitle()), rows.front());
    ResortList();
    EnsureSelectionVisible();
  }
  List()->setFocus();
}

void CAdultSitesPage::OnRemove() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    QMessageBox::information(this, AdultText(jv::IDS_PRODUCT_NAME),
                             AdultText(jv::IDS_SELECT_SITE_FIRST));
    return;
  }
  const std::string question =
      rows.size() == 1 ? jv::DeskString(jv::IDS_REMOVE_SITE_QUESTION,
                                        Model().Row(rows.front()).title.toStdString())
                       : jv::DeskString(jv::IDS_REMOVE_SITES_QUESTION, std::to_string(rows.size()));
  if (QMessageBox::warning(this, AdultText(jv::IDS_PRODUCT_NAME), QString::fromStdString(question),
                           QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
    List()->setFocus();
    return;
  }
  {
    const WaitCursor wait;
    // Each deletion shifts the rows below it, so the selection is read again every time instead of
    // walking the first list. With rows 2 and 5 selected, deleting row 2 turns row 5 into row 4.
    for (std::vector<int> left = SelectedRows(); !left.empty(); left = SelectedRows()) {
      const int row = left.front();
      // A row whose site is gone only leaves the list: never the current site in its place.
      CSite* site = FindSiteForRow(row);
      if (site && viewPage_) viewPage_->RemoveDeskItem(*site);
      DeleteItem(row);
      // Comes last, because the view page still needs the site to remove its item.
      if (site) jv::DeleteSite(App(), site);
    }
  }
  // The current site may be one of those just deleted.
  App().SetCurrentSite(nullptr);
  UpdateAddState();
  List()->setFocus();
}

// Gives the folder where the import dialog opens: the download folder if it exists, otherwise the
// home folder. With the error code, is_directory reports a failure as false instead of throwing.
QString CAdultSitesPage::FavoritesFolder() {
  const std::filesystem::path download =
      jv::XdgFolders::userFolder(jv::XdgFolders::UserFolder::Download);
  std::error_code ec;
  if (!download.empty() && std::filesystem::is_directory(download, ec)) {
    return QString::fromStdString(download.string());
  }
  return QString::fromStdString(jv::XdgFolders::home().string());
}

void CAdultSitesPage::OnImport() {
  const QString folder = FavoritesFolder();
  const QStringList chosen = ChooseFilesToImport(window(), folder);
  if (!chosen.isEmpty()) {
    QStringList names;
    for (const QString& name : chosen) {
      if (name.isEmpty()) break;
      names.push_back(name);
    }
    AddSitesFromFiles(names);
  }
  List()->setFocus();
  EnsureSelectionVisible();
}

// Works in two passes. The first follows ".lnk" files to their targets, imports ".jvc" lists at
// once and notes whether anything but ".url" files is left; names that are done with are blanked,
// not removed, so the indexes stay right. The second adds the files directly if all are ".url",
// and otherwise hands them all, ".url" files included, to the chooser.
void CAdultSitesPage::AddSitesFromFiles(QStringList names) {
  bool onlyShortcuts = true;
  int hops = 0;
  // The index must be signed: following a shortcut at index 0 steps it back to -1, and the loop's
  // increment returns it to 0 to examine the target.
  for (qsizetype n = 0; n < names.size(); ++n) {
    QString& name = names[n];
    if (name.isEmpty()) continue;
    if (jv::EndsWithIgnoringCase(name.toStdString(), ".lnk")) {
      std::string target;
      // The count runs over all names together, not per shortcut: of 40 plain shortcuts the first
      // 32 are followed and the other 8 dropped.
      if (++hops <= kMaxShortcutHops &&
          jv::CShellLinkObject::ReadShortcut(name.toStdString(), nullptr, nullptr, &target,
                                             nullptr) == jv::S_OK &&
          !target.empty()) {
        name = QString::fromStdString(target);
        --n;  // the target is examined in its place
      } else {
        name.clear();
      }
      continue;
    }
    if (jv::EndsWithIgnoringCase(name.toStdString(), ".jvc")) {
      jv::ImportSiteListFile(App(), name.toStdString());
      name.clear();
      continue;
    }
    if (!jv::EndsWithIgnoringCase(name.toStdString(), ".url")) onlyShortcuts = false;
  }
  names.removeAll(QString());
  if (names.isEmpty()) return;

  if (onlyShortcuts) {
    int refused = 0;
    {
      // The block ends the wait cursor before a warning is shown.
      const WaitCursor wait;
      CProcessingThread* progress =
          StartProcessingThread(0, int(names.size()), AdultText(jv::IDS_ADDING_SITES), false, true);
      int step = 0;
      for (const QString& name : names) {
        if (!jv::AddUrlFile(App(), name.toStdString())) ++refused;
        progress->GetDialog()->SetPosition(++step);
      }
      progress->Finish();
    }
    const int count = int(names.size());
    uint32_t message = 0;
    // With three files, three refusals give the "all" message, one the "one" message and two the
    // "some" message; a single refused file has its own. Without refusals the message stays 0 and
    // nothing is shown.
    if (refused == count) {
      message = count == 1 ? jv::IDS_SITE_ALREADY_ADDED : jv::IDS_ALL_URLS_ADDED;
    } else if (refused > 0) {
      message = refused == 1 ? jv::IDS_ONE_URL_ADDED : jv::IDS_SOME_URLS_ADDED;
    }
    if (message != 0)
      QMessageBox::warning(this, AdultText(jv::IDS_PRODUCT_NAME), AdultText(message));
    return;
  }
  if (ChooseSitesFrom(names)) {
    List()->setFocus();
    ResortList();
    EnsureSelectionVisible();
  }
}

std::string CAdultSitesPage::VisitSwitches() {
  const std::string online = OnlineServiceUsed() ? jv::DeskString(jv::IDS_AOL_SWITCH) + " " : "";
  return online + jv::DeskString(jv::IDS_ADULT_SWITCH);
}

// Made at the first visit and then kept, so later visits use the same item and the destructor has
// one browser to close.
CSite& CAdultSitesPage::BrowserItem() {
  if (!browserItem_) browserItem_ = std::make_unique<CSite>();
  return *browserItem_;
}

// The stored setting decides the view unless a row is selected and the user is to be asked;
// cancelling the question opens nothing. The child's view applies only to a single selected site
// and needs this page's database user; every other visit is unfiltered.
void CAdultSitesPage::OnVisit() {
  const std::vector<int> rows = SelectedRows();
  bool childView = CVisitSiteDlg::KidsEyeViewSetting();
  if (!rows.empty() && CVisitSiteDlg::ShouldAsk()) {
    CVisitSiteDlg question(this);
    if (question.exec() != QDialog::Accepted) return;
    childView = question.Chosen() == CVisitSiteDlg::kChildView;
  }
  const std::string switches = VisitSwitches();
  CSite& item = BrowserItem();
  CSite* site = rows.size() == 1 ? FindSiteForRow(rows.front()) : nullptr;
  if (site) {
    if (!site->GetUrl().empty()) item.SetUrl(site->GetUrl());
    if (childView && userId_ != kSiteUserNone) {
      SetActiveSiteDatabaseUser(userId_);
    } else {
      SetSiteDatabaseUnfiltered();
    }
  } else {
    // The approved-sites page, without filtering.
    item.SetUrl(App().GetApprovedSitesItem()->GetUrl());
    SetSiteDatabaseUnfiltered();
  }
  item.OpenInBrowser(switches, true);
}

void CAdultSitesPage::ViewApprovedSites() {
  CSite* approved = App().GetApprovedSitesItem();
  if (approved == nullptr) return;
  std::string switches =
      jv::DeskString(jv::IDS_ADULT_SWITCH) + "  " + jv::DeskString(jv::IDS_NO_ADD_SITES_SWITCH);
  if (OnlineServiceUsed()) switches += " " + jv::DeskString(jv::IDS_AOL_SWITCH);
  SetSiteDatabaseUnfiltered();
  approved->OpenInBrowser(switches, true);
}

void CAdultSitesPage::AddDroppedFiles(const QStringList& paths) {
  window()->raise();
  QStringList names;
  for (const QString& path : paths) names.push_back(path.left(kMaxDroppedName));
  AddSitesFromFiles(names);
  List()->setFocus();
}

bool CAdultSitesPage::ChooseSitesFrom(const QStringList& names) {
  std::vector<std::string> files;
  for (const QString& name : names) files.push_back(name.toStdString());
  CSiteChooserDlg chooser(App(), std::move(files), this);
  return chooser.exec() == QDialog::Accepted;
}
