// The adults' section as a parent reaches it, on the test X server: the password set with
// `Joyvale --set-adult-password`, the hot key on the selection screen, the gate (two wrong
// passwords, then the right one in capitals), the view menu, the desk order changed with
// "Applications en premier" and a drag in large icons, and the return to the children's
// section, which writes the order into the items. Everything is clicked and typed through
// XTest on the real main window, services and pages. Screenshots adults-gate.png and
// adults-desk-order.png.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>

#include "AdultListModel.h"
#include "AdultsX11Input.h"
#include "CAdultListCtrl.h"
#include "CAdultPassDlg.h"
#include "CAdultViewPage.h"
#include "CAdultWin.h"
#include "CDDB.h"
#include "CImage.h"
#include "DeskItemFiles.h"
#include "DeskScreensFixture.h"
#include "ResourceModule.h"
#include "StoredPassword.h"
#include "SystemDeskServices.h"
#include "WhenGateShows.h"

namespace jv::test {
namespace {

using Titles = std::vector<std::string>;

constexpr xcb_keysym_t kAltKey = 0xffe9;
constexpr xcb_keysym_t kEscapeKey = 0xff1b;

// Presses and releases keys in one go, before any of them is handled.
void SendKeys(std::initializer_list<std::pair<xcb_keysym_t, uint8_t>> keys) {
  xcb_connection_t* connection = x11Connection();
  for (auto [keysym, type] : keys) {
    xcb_test_fake_input(connection, type, keycodeOf(keysym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  xcb_flush(connection);
}

void SendButton(bool down) {
  xcb_connection_t* connection = x11Connection();
  xcb_test_fake_input(connection, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME,
                      XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
  QTest::qWait(50);
}
// Letters typed with Shift held: capitals.
void TypeCapitals(const char* letters) {
  SendKey(kShiftKey, true);
  typeLetters(letters);
  SendKey(kShiftKey, false);
}

// Waits for `menu` to show.
bool MenuShown(QMenu* menu) {
  const bool shown = menu && QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000);
  QTest::qWait(150);
  return shown;
}

QAction* ActionNamed(const QList<QAction*>& actions, const QString& text) {
  for (QAction* action : actions) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

class AdultSectionX11Test : public DeskScreensTest {
 protected:
  AdultSectionX11Test() : services_(app_, app_.GetDeskFont(), app_.DisplayScale()) {
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
    SetGeneral(IDS_USE_SETUP_WIZARD, 0);
  }
  ~AdultSectionX11Test() override {
    main_.reset();
    CDDB::SetStaticPalette(nullptr);
  }

  // A click on an item of the main window's menu bar, then on `path` in the menus it opens.
  void ChooseMenu(const QString& title, const QStringList& path) {
    QMenuBar* bar = main_->AdultMenu();
    ASSERT_NE(bar, nullptr);
    QAction* top = ActionNamed(bar->actions(), title);
    ASSERT_NE(top, nullptr) << title.toStdString();
    clickAt(bar->mapToGlobal(bar->actionGeometry(top).center()));
    QMenu* menu = top->menu();
    for (const QString& text : path) {
      ASSERT_TRUE(MenuShown(menu)) << text.toStdString();
      QAction* action = ActionNamed(menu->actions(), text);
      ASSERT_NE(action, nullptr) << text.toStdString();
      const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
      if (action->menu()) {
        movePointer(at);  // the submenu opens under the pointer
        menu = action->menu();
      } else {
        clickAt(at);
      }
    }
    QTest::qWait(200);
  }
  CAdultWin* Window() const { return dynamic_cast<CAdultWin*>(main_->Adults()); }
  Titles RowTitles(const CAdultBasePage& page) const {
    Titles titles;
    for (int row = 0; row < page.Model().Count(); ++row) {
      titles.push_back(page.Model().Row(row).title.toStdString());
    }
    return titles;
  }

  SystemDeskServices services_;
  std::unique_ptr<Palette> palette_;
};

TEST_F(AdultSectionX11Test, AParentOpensTheSectionAndOrdersTheDesks) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  platform_.screen = {screen.width(), screen.height()};
  WriteProgramItem("Dessin", 0);
  WriteSiteItem("zoo", 1);
  WriteProgramItem("bateaux", 2);
  WriteSiteItem("Alpha", 3);
  WriteProgramItem("Calcul", 4);

  // The password, from the program's own switch as a parent types it.
  QProcess setter;
  setter.start(QStringLiteral(JV_JOYVALE_PROGRAM), {QStringLiteral("--set-adult-password")});
  ASSERT_TRUE(setter.waitForStarted());
  setter.write("Tournesol\nTournesol\n");
  setter.closeWriteChannel();
  ASSERT_TRUE(setter.waitForFinished(20000));
  ASSERT_EQ(setter.exitCode(), 0) << setter.readAllStandardError().toStdString();
  std::string stored;
  ReadSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ADULT_PASSWORD), &stored, "");
  ASSERT_TRUE(stored.starts_with("$y$"));

  main_ = std::make_unique<CMainWind>(app_, services_, [this] { ++quits_; });
  PostDeskMessage(main_.get(), WM_SHOWKIDCHOOSER);
  ASSERT_TRUE(waitExposed(*main_));
  ASSERT_NE(main_->SelectWin(), nullptr);
  main_->activateWindow();
  QTest::qWait(300);

  // The gate, driven while it runs modally.
  bool gateSeen = false;
  WhenGateShows([&](CAdultPassDlg* gate) {
    gateSeen = true;
    // Whatever happens here, the gate does not stay open.
    auto closeGate = qScopeGuard([gate] {
      QTest::qWait(300);
      if (gate->isVisible()) gate->reject();
    });
    ASSERT_TRUE(waitExposed(*gate));
    ASSERT_TRUE(QTest::qWaitForWindowActive(gate));
    EXPECT_FALSE(gate->EnterButton()->isEnabled());
    for (const char* wrong : {"rose", "tulipe"}) {
      typeLetters(wrong);
      pressKey(kReturnKey);
      QTest::qWait(200);
      ASSERT_TRUE(gate->isVisible());
      EXPECT_TRUE(gate->ErrorLine()->isVisible());
      EXPECT_TRUE(gate->Edit()->text().isEmpty());
    }
    TypeCapitals("tournesol");
    EXPECT_EQ(gate->Edit()->text(), QStringLiteral("TOURNESOL"));
    Shot(QStringLiteral("adults-gate.png"));
    clickAt(gate->EnterButton()->mapToGlobal(gate->EnterButton()->rect().center()));
  });
  PressAdultHotKey();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window() != nullptr; }, 15000));
  EXPECT_TRUE(gateSeen);
  CAdultWin* adults = Window();
  ASSERT_TRUE(waitExposed(*main_));
  EXPECT_EQ(main_->SelectWin(), nullptr);
  EXPECT_EQ(app_.GetSecureModeCount(), -1);  // the section turned it off

  // The view menu.
  ChooseMenu(QStringLiteral("&Affichage"), {QStringLiteral("&Liste")});
  EXPECT_EQ(adults->GetViewStyle(), CAdultListCtrl::kList);
  EXPECT_EQ(adults->ViewPage()->ViewStyle(), CAdultListCtrl::kList);
  ChooseMenu(QStringLiteral("&Affichage"), {QStringLiteral("&Grandes icônes")});
  EXPECT_EQ(adults->GetViewStyle(), CAdultListCtrl::kLargeIcons);

  // The desk order: its tab, then the programs first.
  QTabBar* tabs = adults->tabBar();
  const int orderTab = adults->indexOf(adults->ViewPage());
  clickAt(tabs->mapToGlobal(tabs->tabRect(orderTab).center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return adults->IsDeskViewPageActive(); }, 3000));
  CAdultViewPage* page = adults->ViewPage();
  // Inside a page the menu bar's letters still open its menus.
  clickAt(page->List()->viewport()->mapToGlobal(QPoint(4, 4)));
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->List()->hasFocus(); }, 3000));
  SendKeys({{kAltKey, XCB_KEY_PRESS},
            {'f', XCB_KEY_PRESS},
            {'f', XCB_KEY_RELEASE},
            {kAltKey, XCB_KEY_RELEASE}});
  QMenu* file = ActionNamed(main_->AdultMenu()->actions(), QStringLiteral("&Fichier"))->menu();
  ASSERT_TRUE(MenuShown(file));
  // Escape closes the menu, then leaves the menu bar.
  pressKey(kEscapeKey);
  EXPECT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }, 3000));
  pressKey(kEscapeKey);
  QTest::qWait(200);
  EXPECT_EQ(RowTitles(*page), (Titles{"Dessin", "zoo", "bateaux", "Alpha", "Calcul"}));
  ChooseMenu(QStringLiteral("&Affichage"),
             {QStringLiteral("Ordonner les icônes"), QStringLiteral("Applications en premier")});
  EXPECT_EQ(RowTitles(*page), (Titles{"bateaux", "Calcul", "Dessin", "Alpha", "zoo"}));

  // A drag in large icons: "zoo" onto the place of "Calcul".
  CAdultListCtrl* list = page->List();
  auto centre = [&](int row) {
    return list->viewport()->mapToGlobal(list->visualRect(page->Model().index(row)).center());
  };
  const QPoint from = centre(4);
  const QPoint to = centre(1);
  movePointer(from);
  QTest::qWait(100);
  SendButton(true);
  for (int step = 1; step <= 8; ++step) {
    movePointer(from + (to - from) * step / 8);
    QTest::qWait(40);
  }
  EXPECT_TRUE(list->IsDragging());
  SendButton(false);
  const Titles ordered{"bateaux", "zoo", "Calcul", "Dessin", "Alpha"};
  EXPECT_EQ(RowTitles(*page), ordered);
  movePointer(list->viewport()->mapToGlobal(QPoint(2, 2)));
  Shot(QStringLiteral("adults-desk-order.png"));
  // The framed window lies whole on the screen, the sheet filling it under the menu.
  EXPECT_TRUE(main_->screen()->availableGeometry().contains(main_->frameGeometry()));
  EXPECT_EQ(Window()->geometry().bottom(), main_->rect().bottom());
  EXPECT_EQ(Window()->geometry().top(), main_->AdultMenu()->geometry().bottom() + 1);

  // Back to the children: the order is in the items' files.
  ChooseMenu(QStringLiteral("&Fichier"), {QStringLiteral("&Retourner à la section Enfants")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return main_->SelectWin() != nullptr; }, 5000));
  EXPECT_EQ(main_->Adults(), nullptr);
  EXPECT_EQ(app_.GetSecureModeCount(), 0);
  EXPECT_EQ(StoredItemTitles(), ordered);
  uint32_t style = 9;
  ReadSettingDword(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ICON_VIEW_STYLE), &style, 9);
  EXPECT_EQ(style, 0u);
  EXPECT_EQ(quits_, 0);
}

}  // namespace
}  // namespace jv::test
