// A child's real desk on the test X server with the shipped accessory libraries registered as a
// first run registers them, driven with the pointer as a child drives it: the name plate, the
// desk changer and the mailbox. Screenshots build/screenshots/desk-plate.png (full name shown)
// and desk-changed.png (the desk after the change of theme).
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "CDDB.h"
#include "CGridWnd.h"
#include "CImage.h"
#include "CImageButton.h"
#include "DeskScreensFixture.h"
#include "IniSettings.h"
#include "ResourceModule.h"
#include "SettingsFolders.h"
#include "X11Input.h"

namespace jv::test {
namespace {

constexpr int kStopButtonId = 1200;

QImage Screen() {
  QTest::qWait(300);
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

class DeskAccessoriesX11Test : public DeskScreensTest {
 protected:
  DeskAccessoriesX11Test() {
    // The shipped accessories beside the themes in the install folder, as a real install has.
    for (const char* library :
         {"libJVEmail.so", "libJVName.so", "libJVChngr.so", "libJVPhoto.so"}) {
      std::filesystem::create_symlink(std::filesystem::path(JV_INSTALL_DIR) / library,
                                      install() / library);
    }
    SetAccessories({"JVEmail.dll", "JVName.dll", "JVChngr.dll", "JVPhoto.dll"});
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
  }
  ~DeskAccessoriesX11Test() override { CDDB::SetStaticPalette(nullptr); }

  static int KidIniInt(const std::string& folder, const std::string& section,
                       const std::string& key) {
    int value = -1;
    ReadIniInt(section, key, &value, -1, GetKidIniPath(folder, true));
    return value;
  }
  static void ClickAccessory(CDeskWin* desk, int id) {
    for (const auto& accessory : desk->Theme().Accessories()) {
      if (accessory->GetAccessoryId() == id) {
        clickAt(desk->mapToGlobal(accessory->GetRect().center()));
        QTest::qWait(300);
        return;
      }
    }
    ADD_FAILURE() << "no accessory " << id;
  }
  // The window an accessory opened: a shown top-level window other than the main window.
  QWidget* AccessoryWindow() const {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && !window->windowFlags().testFlag(Qt::ToolTip) &&
          window != main_.get() && window != main_->DeskWin()) {
        return window;
      }
    }
    return nullptr;
  }
  std::map<int, QRect> AccessoryRects(CDeskWin* desk) const {
    std::map<int, QRect> rects;
    for (const auto& accessory : desk->Theme().Accessories()) {
      rects[accessory->GetAccessoryId()] = accessory->GetRect();
    }
    return rects;
  }

  std::unique_ptr<Palette> palette_;
};

TEST_F(DeskAccessoriesX11Test, AChildUsesThePlateTheChangerAndTheMailbox) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  platform_.screen = {screen.width(), screen.height()};
  AddKid("Anna", [](CKid& kid) { kid.m_lastName = "Martin"; });
  Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
  Choose(1);  // the guest is first
  CDeskWin* desk = main_->DeskWin();
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return desk->isVisible(); }, 5000));
  QTest::qWait(300);
  const std::string folder = desk->Kid()->m_folderName;
  EXPECT_EQ(KidIniInt(folder, GetKidIniSection(), "Desk"), 1);
  const std::map<int, QRect> firstPlaces = AccessoryRects(desk);
  for (int id : {kNamePlateAccessory, kDeskChangerAccessory, kPhotoAccessory, kEMailAccessory}) {
    ASSERT_TRUE(firstPlaces.contains(id)) << id;
  }

  // The name plate: a click shows the full name.
  const QRect plate = firstPlaces.at(kNamePlateAccessory);
  const QRect plateOnScreen(desk->mapToGlobal(plate.topLeft()), plate.size());
  const QImage firstName = Screen().copy(plateOnScreen);
  // The pointer comes onto the desk first, as a child's hand does before clicking.
  movePointer(desk->mapToGlobal(plate.center()));
  QTest::qWait(500);
  ClickAccessory(desk, kNamePlateAccessory);
  movePointer(desk->mapToGlobal(QPoint(4, 4)));
  const QImage plateShot = Screen();
  EXPECT_TRUE(plateShot.save(screenshotPath(QStringLiteral("desk-plate.png"))));
  EXPECT_NE(plateShot.copy(plateOnScreen), firstName);

  // The desk changer: its window, then the other theme of its page.
  ClickAccessory(desk, kDeskChangerAccessory);
  QWidget* changer = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (changer = AccessoryWindow()) != nullptr; }, 5000));
  ASSERT_TRUE(waitExposed(*changer));
  CGridWnd* themes = nullptr;
  for (QWidget* child : changer->findChildren<QWidget*>()) {
    if (auto* grid = dynamic_cast<CGridWnd*>(child)) themes = grid;
  }
  ASSERT_NE(themes, nullptr);
  ASSERT_GE(themes->CellRects().size(), 2);
  clickAt(themes->mapToGlobal(themes->CellRects()[1].center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return KidIniInt(folder, GetKidIniSection(), "Desk") == 2; }, 5000));
  movePointer(desk->mapToGlobal(QPoint(4, 4)));
  const QImage changed = Screen();
  EXPECT_TRUE(changed.save(screenshotPath(QStringLiteral("desk-changed.png"))));
  EXPECT_TRUE(desk->isVisible());
  EXPECT_FALSE(desk->InAccessoryMode());
  // The old plate kept the child's choice; the new theme's accessories stand in their places.
  EXPECT_EQ(KidIniInt(folder, "JVName.dll", "FullName"), 1);
  const std::map<int, QRect> newPlaces = AccessoryRects(desk);
  EXPECT_EQ(newPlaces.size(), firstPlaces.size());
  EXPECT_NE(newPlaces, firstPlaces);
  const QRect deskArea = desk->rect();
  for (const auto& [id, rect] : newPlaces) {
    EXPECT_FALSE(rect.isEmpty()) << id;
    EXPECT_TRUE(deskArea.contains(rect)) << id;
  }

  // The mailbox: its window above the desk, closed with its Stop button.
  ClickAccessory(desk, kEMailAccessory);
  QWidget* mailbox = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (mailbox = AccessoryWindow()) != nullptr; }, 5000));
  ASSERT_TRUE(waitExposed(*mailbox));
  const QImage ownPicture = mailbox->grab().toImage();
  const QImage withMailbox = Screen();
  const QPoint middle = mailbox->mapToGlobal(mailbox->rect().center());
  EXPECT_EQ(withMailbox.pixel(middle), ownPicture.pixel(mailbox->rect().center()));
  CImageButton* stop = nullptr;
  for (CImageButton* button : mailbox->findChildren<CImageButton*>()) {
    if (button->GetDlgCtrlID() == kStopButtonId) stop = button;
  }
  ASSERT_NE(stop, nullptr);
  const QRect area = mailbox->frameGeometry();
  clickAt(stop->mapToGlobal(stop->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return AccessoryWindow() == nullptr; }, 5000));
  movePointer(desk->mapToGlobal(QPoint(4, 4)));
  EXPECT_FALSE(desk->InAccessoryMode());
  // No hatch left on the desk or its shelves.
  EXPECT_EQ(Screen().copy(area), changed.copy(area));
}

}  // namespace
}  // namespace jv::test
