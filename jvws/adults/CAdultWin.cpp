#include "CAdultWin.h"

#include <QApplication>
#include <QKeyEvent>

#include "CAdultAppsPage.h"
#include "CAdultBasePage.h"
#include "CAdultKidPage.h"
#include "CAdultPrefWin.h"
#include "CAdultSitesPage.h"
#include "CAdultViewPage.h"
#include "CJoyvaleApp.h"
#include "CSetupWizard.h"

namespace {

// The size the pages are laid out for.
constexpr QSize kSheetSize(560, 420);

}  // namespace

CAdultWin::CAdultWin(jv::CJoyvaleApp& app, QWidget* parent) : QTabWidget(parent), app_(app) {
  app_.SetSecureMode(false, true, true);
  app_.ReloadDeskItemList();
  app_.RegisterBrowserShell(false);

  // The pages in the order of their tabs: the children first, the desk view last (the
  // programs and web-sites pages come between them).
  kidPage_ = new CAdultKidPage(app_);
  AddPage(kidPage_, QStringLiteral("Enfants"));
  auto* appsPage = new CAdultAppsPage(app_);
  AddPage(appsPage, QStringLiteral("Applications"));
  auto* sitesPage = new CAdultSitesPage(app_);
  AddPage(sitesPage, QStringLiteral("Sites Web"));
  viewPage_ = new CAdultViewPage(app_);
  AddPage(viewPage_, QStringLiteral("Ordre du bureau"));
  appsPage->SetViewPage(viewPage_);
  sitesPage->SetViewPage(viewPage_);
  // The order shown on the desk view is written before a child's settings show it.
  kidPage_->SetSaveDeskOrder([this] { viewPage_->SaveVisualOrder(); });
  // Files another program hands to the desk (the browser's "add this page") reach the sites
  // page only while this window is open: with the section closed the desk refuses them.
  app_.SetSiteHandOff([sitesPage](const std::vector<std::string>& names) {
    QStringList files;
    for (const std::string& name : names) files.push_back(QString::fromStdString(name));
    sitesPage->AddSitesFromFiles(files);
  });

  qApp->installEventFilter(this);
}

CAdultWin::~CAdultWin() {
  app_.SetSiteHandOff({});
  qApp->removeEventFilter(this);
  // The pages go first: the desk-view page writes the order while the items are there.
  for (CAdultBasePage* page : pages_) delete page;
  pages_.clear();
  app_.RestorePaletteEntry();
  app_.RegisterBrowserShell(true);
}

void CAdultWin::AddPage(CAdultBasePage* page, const QString& caption) {
  page->SetViewStyle(style_);
  pages_.push_back(page);
  addTab(page, caption);
}

void CAdultWin::SetViewStyle(int style) {
  style_ = style;
  for (CAdultBasePage* page : pages_) page->SetViewStyle(style);
}

void CAdultWin::ResortPages() {
  for (CAdultBasePage* page : pages_) {
    if (page != viewPage_) page->ResortList();
  }
}

bool CAdultWin::IsDeskViewPageActive() const {
  return viewPage_ && currentWidget() == viewPage_;
}

void CAdultWin::SetSortOrder(int order) {
  if (viewPage_) viewPage_->SetSortOrder(order);
}

void CAdultWin::RunSetupWizard() {
  CSetupWizard wizard(
      app_, [this](CKid* kid) { kidPage_->AddKidItem(kid); }, this);
  wizard.DoModal();
}

void CAdultWin::RunPreferences() {
  CAdultPrefWin preferences(parentWidget());
  preferences.DoModal();
}

QSize CAdultWin::sizeHint() const {
  return QTabWidget::sizeHint().expandedTo(kSheetSize);
}

bool CAdultWin::eventFilter(QObject* watched, QEvent* event) {
  // The menu bar's letters act as shortcuts before a key reaches a widget; an Alt key that
  // gets this far inside the window goes no further.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      (watched == this || isAncestorOf(static_cast<QWidget*>(watched)))) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers().testFlag(Qt::AltModifier) &&
        !key->modifiers().testFlag(Qt::ControlModifier)) {
      return true;
    }
  }
  return QTabWidget::eventFilter(watched, event);
}
