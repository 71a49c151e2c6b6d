// The adults' window: the pages of the adults' section as tabs inside the framed main window.
// Making it turns secure mode off (the other windows show again), reloads the desk items and
// gives the web-page handler back; destroying it registers the children's browser again.
// The pages are owned by the window; the desk-view page writes the desk order as it goes.
//
// Inside the window the menu bar's own Alt letters open its menus; every other Alt key is
// swallowed.
#pragma once

#include <QTabWidget>
#include <vector>

#include "DeskServices.h"

class CAdultBasePage;
class CAdultKidPage;
class CAdultViewPage;

namespace jv {
class CJoyvaleApp;
}

class CAdultWin final : public QTabWidget, public AdultSection {
 public:
  CAdultWin(jv::CJoyvaleApp& app, QWidget* parent);
  ~CAdultWin() override;

  QWidget* Widget() override { return this; }
  int GetViewStyle() const override { return style_; }
  // Gives the style to every page and keeps it.
  void SetViewStyle(int style) override;
  // Re-sorts every page but the desk view.
  void ResortPages() override;
  bool IsDeskViewPageActive() const override;
  void SetSortOrder(int order) override;
  // The setup wizard over the window; the children it saves join the children page.
  void RunSetupWizard() override;
  // The preferences, modal over the main window.
  void RunPreferences() override;

  jv::CJoyvaleApp& App() const { return app_; }
  CAdultViewPage* ViewPage() const { return viewPage_; }
  const std::vector<CAdultBasePage*>& Pages() const { return pages_; }

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Adds `page` as the next tab.
  void AddPage(CAdultBasePage* page, const QString& caption);

  jv::CJoyvaleApp& app_;
  std::vector<CAdultBasePage*> pages_;  // in the order of the tabs
  CAdultKidPage* kidPage_ = nullptr;
  CAdultViewPage* viewPage_ = nullptr;
  int style_ = 0;
};
