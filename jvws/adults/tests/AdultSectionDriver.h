// What the adults' tests on the test X server share, over either desk fixture: the main window
// on the selection screen through the program's real desk services, the adults' section opened
// with its hot key (no adults' password is stored: no gate), its pages, its "&Fichier" menu and
// the way back to the selection screen.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <memory>

#include "AdultsX11Input.h"
#include "CAdultBasePage.h"
#include "CAdultWin.h"
#include "CMainWind.h"
#include "CSiteDatabase.h"
#include "DeskMessages.h"
#include "DeskStrings.h"
#include "MainWind.h"
#include "SystemDeskServices.h"

namespace jv::test {

template <typename DeskFixture>
class AdultSectionDriver : public DeskFixture {
 protected:
  AdultSectionDriver()
      : services_(this->app_, this->app_.GetDeskFont(), this->app_.DisplayScale()) {
    this->SetGeneral(IDS_USE_SETUP_WIZARD, 0);
    TheSiteDatabase().Open();
  }
  ~AdultSectionDriver() override { this->main_.reset(); }

  void OpenSection() {
    auto& main = this->main_;
    main = std::make_unique<CMainWind>(this->app_, services_, [this] { ++this->quits_; });
    PostDeskMessage(main.get(), WM_SHOWKIDCHOOSER);
    ASSERT_TRUE(waitExposed(*main));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return main->SelectWin() != nullptr && main->SelectWin()->isVisible(); }, 10000));
    main->activateWindow();
    QTest::qWait(300);
    PressAdultHotKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window() != nullptr; }, 15000));
    ASSERT_EQ(main->SelectWin(), nullptr);
    ASSERT_TRUE(waitExposed(*main));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window()->Pages().front()->IsSetUp(); }, 5000));
  }
  CAdultWin* Window() const { return dynamic_cast<CAdultWin*>(this->main_->Adults()); }
  // The section's page of class T.
  template <typename T>
  T* Page() const {
    for (CAdultBasePage* page : Window()->Pages()) {
      if (auto* found = dynamic_cast<T*>(page)) return found;
    }
    return nullptr;
  }

  // The item `text` of the "&Fichier" menu, from the menu bar.
  void ChooseFileMenu(const QString& text) {
    QMenuBar* bar = this->main_->AdultMenu();
    ASSERT_NE(bar, nullptr);
    QAction* file = bar->actions().front();
    clickAt(bar->mapToGlobal(bar->actionGeometry(file).center()));
    QMenu* menu = file->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    QTest::qWait(100);
    for (QAction* action : menu->actions()) {
      if (action->text() != text) continue;
      clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
      return;
    }
    FAIL() << text.toStdString();
  }
  // "&Retourner à la section Enfants".
  void ReturnToChildren() {
    ChooseFileMenu(QStringLiteral("&Retourner à la section Enfants"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->main_->SelectWin() != nullptr; }, 10000));
  }

  // The program's own services: its sounds are heard, its programs start.
  SystemDeskServices services_;
};

}  // namespace jv::test
