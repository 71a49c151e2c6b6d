// Fixture of the adults' section's tests on the test X server: the program's real desk
// services over the test root, with the themes and the icon editor's library installed and
// the site database open; the section opened by its hot key from the selection screen, and
// the parent's clicks and keys through XTest.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>
#include <memory>

#include "AdultsX11Input.h"
#include "CAdultKidPage.h"
#include "CAdultWin.h"
#include "CApp.h"
#include "CBitmapGridWnd.h"
#include "CDDB.h"
#include "CImage.h"
#include "CImportDlg.h"
#include "CSite.h"
#include "DeskScreensFixture.h"
#include "ResourceModule.h"
#include "SystemDeskServices.h"
#include "WhenShown.h"

namespace jv::test {

namespace fs = std::filesystem;

inline constexpr xcb_keysym_t kBackSpaceKey = 0xff08;
inline constexpr xcb_keysym_t kEndKey = 0xff57;

// Letters and digits as typed, capitals with Shift held.
inline void TypeText(const char* text) {
  for (const char* c = text; *c; ++c) {
    const bool capital = *c >= 'A' && *c <= 'Z';
    if (capital) SendKey(kShiftKey, true);
    pressKey(xcb_keysym_t(capital ? *c - 'A' + 'a' : *c));
    if (capital) SendKey(kShiftKey, false);
  }
  QTest::qWait(100);
}
inline void Click(QWidget* widget) {
  clickAt(widget->mapToGlobal(widget->rect().center()));
  QTest::qWait(100);
}
inline void ClickTab(QTabWidget* tabs, QWidget* page) {
  QTabBar* bar = tabs->tabBar();
  clickAt(bar->mapToGlobal(bar->tabRect(tabs->indexOf(page)).center()));
  QTest::qWait(200);
}
// A click on the row of `list` showing `title`.
inline void ClickRow(QListWidget* list, const QString& title) {
  const QList<QListWidgetItem*> found = list->findItems(title, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << title.toStdString();
  clickAt(list->viewport()->mapToGlobal(list->visualItemRect(found.front()).center()));
  QTest::qWait(100);
}
inline QPushButton* ButtonNamed(QWidget& window, const QString& text) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text() == text && button->isVisible()) return button;
  }
  return nullptr;
}
// When the picture chooser shows, picks the picture of cell `cell` of its first page and
// confirms; `chosen` tells whether it had one.
inline void ChooseStockPictureWhenShown(int cell, bool* chosen) {
  WhenShown<CImportDlg>([cell, chosen](CImportDlg& chooser) {
    ASSERT_TRUE(waitExposed(chooser));
    CBitmapGridWnd* grid = chooser.Grid();
    clickAt(grid->mapToGlobal(grid->CellRects().at(cell).center()));
    QTest::qWait(300);
    *chosen = chooser.GetCurrentImage() != nullptr;
    Click(ButtonNamed(chooser, QStringLiteral("OK")));
  });
}

class AdultsX11Test : public DeskScreensTest {
 protected:
  AdultsX11Test() : services_(app_, app_.GetDeskFont(), app_.DisplayScale()) {
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
    SetGeneral(IDS_USE_SETUP_WIZARD, 0);
    // The children's pictures come from the icon editor's library.
    fs::create_symlink(JV_INSTALL_DIR "/libJVIcnEdt.so", install() / "libJVIcnEdt.so");
    TheSiteDatabase().Open();
  }
  ~AdultsX11Test() override {
    main_.reset();
    CDDB::SetStaticPalette(nullptr);
  }

  // A program and a site made as the adults' pages make them.
  void AddProgram(const std::string& title, int order) {
    const std::string target = (root_.base() / (title + ".sh")).string();
    WriteFile(target, "#!/bin/sh\n");
    fs::permissions(target, fs::perms::owner_all);
    fs::create_directories(GetBaseListFolder());
    CApp app;
    ASSERT_TRUE(app.InitFromPath(target, false, true));
    app.SetTitle(title, true);
    app.SetOrder(order);
    app.WriteSettingsFile();
  }
  static void AddSite(const std::string& url, const std::string& title, int order) {
    CSite site;
    site.SetUrl(url);
    site.SetTitle(title, true);
    site.SetOrder(order);
    ASSERT_TRUE(site.CreateItem({}));
  }
  // The main window on the selection screen, then the adults' section by its hot key (no
  // adults' password is stored: no gate).
  void OpenSection() {
    main_ = std::make_unique<CMainWind>(app_, services_, [this] { ++quits_; });
    PostDeskMessage(main_.get(), WM_SHOWKIDCHOOSER);
    ASSERT_TRUE(waitExposed(*main_));
    main_->activateWindow();
    QTest::qWait(300);
    PressAdultHotKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window() != nullptr; }, 15000));
    ASSERT_TRUE(waitExposed(*main_));
    ASSERT_TRUE(QTest::qWaitFor([&] { return KidPage()->IsSetUp(); }, 5000));
  }
  CAdultWin* Window() const { return dynamic_cast<CAdultWin*>(main_->Adults()); }
  CAdultKidPage* KidPage() const {
    for (CAdultBasePage* page : Window()->Pages()) {
      if (auto* kids = dynamic_cast<CAdultKidPage*>(page)) return kids;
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
