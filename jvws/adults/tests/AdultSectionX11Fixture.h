// The adults' section on the test X server through the program's real desk services: the main
// window on the selection screen, then the section opened with its hot key (no adults' password
// is stored: no gate), with helpers to click widgets and find its pages.
#pragma once

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <memory>

#include "AdultsX11Input.h"
#include "CAdultBasePage.h"
#include "CAdultWin.h"
#include "CDDB.h"
#include "CImage.h"
#include "CSiteDatabase.h"
#include "DeskScreensFixture.h"
#include "ResourceModule.h"
#include "SystemDeskServices.h"

namespace jv::test {

class AdultSectionX11Fixture : public DeskScreensTest {
 protected:
  AdultSectionX11Fixture() : services_(app_, app_.GetDeskFont(), app_.DisplayScale()) {
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
    SetGeneral(IDS_USE_SETUP_WIZARD, 0);
    TheSiteDatabase().Open();
  }
  ~AdultSectionX11Fixture() override {
    main_.reset();
    CDDB::SetStaticPalette(nullptr);
  }

  void OpenSection() {
    main_ = std::make_unique<CMainWind>(app_, services_, [this] { ++quits_; });
    PostDeskMessage(main_.get(), WM_SHOWKIDCHOOSER);
    ASSERT_TRUE(waitExposed(*main_));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return main_->SelectWin() != nullptr && main_->SelectWin()->isVisible(); }, 10000));
    main_->activateWindow();
    QTest::qWait(300);
    PressAdultHotKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window() != nullptr; }, 15000));
    ASSERT_EQ(main_->SelectWin(), nullptr);
    ASSERT_TRUE(waitExposed(*main_));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window()->Pages().front()->IsSetUp(); }, 5000));
  }
  CAdultWin* Window() const { return dynamic_cast<CAdultWin*>(main_->Adults()); }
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
    QMenuBar* bar = main_->AdultMenu();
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return main_->SelectWin() != nullptr; }, 10000));
  }

  SystemDeskServices services_;
  std::unique_ptr<Palette> palette_;
};

}  // namespace jv::test
