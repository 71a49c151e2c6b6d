// Fixture of the tests that drive a child's real desk with the shipped accessory libraries on
// the test X server: the screen, the accessories' places, and a child's hand opening a desk,
// clicking an accessory and leaving.
#pragma once

#include <QImage>
#include <QScreen>
#include <QTest>
#include <map>

#include "IniSettings.h"
#include "SettingsFolders.h"
#include "ShippedAccessoriesFixture.h"
#include "X11Input.h"

namespace jv::test {

// The whole screen once what was asked has been painted.
inline QImage Screen() {
  QTest::qWait(300);
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

class DeskAccessoriesTest : public ShippedAccessoriesTest {
 protected:
  static bool OnTestServer() { return QGuiApplication::platformName() == "xcb"; }

  // The selection screen, then the desk of the child at `index` (the guest is first).
  CDeskWin* OpenDesk(int index) {
    if (!main_) {
      Start();
      if (!QTest::qWaitForWindowExposed(main_.get())) return nullptr;
    } else if (!QTest::qWaitFor([&] { return main_->SelectWin() != nullptr; }, 5000)) {
      return nullptr;
    }
    Choose(index);
    CDeskWin* desk = main_->DeskWin();
    if (!desk || !QTest::qWaitFor([&] { return desk->isVisible(); }, 5000)) return nullptr;
    // The pointer rests on the desk, away from the accessories, as a child's hand does.
    movePointer(ScreenPoint(desk, QPoint(4, 4)));
    QTest::qWait(300);
    return desk;
  }
  // Leaves the desk with its Stop button, back to the selection screen.
  void LeaveDesk(CDeskWin* desk) {
    CDimmingImageButton* stop = desk->GetButton(CDeskWin::kStop);
    ASSERT_NE(stop, nullptr);
    clickAt(ScreenPoint(stop, stop->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main_->SelectWin() != nullptr; }, 5000));
  }

  static int KidIniInt(const std::string& folder, const std::string& section,
                       const std::string& key) {
    int value = -1;
    ReadIniInt(section, key, &value, -1, GetKidIniPath(folder, true));
    return value;
  }
  // The accessory's place on the screen.
  static QRect OnScreen(CDeskWin* desk, const QRect& rect) {
    return QRect(ScreenPoint(desk, rect.topLeft()), rect.size());
  }
  static void ClickAccessory(CDeskWin* desk, int id) {
    CAccessory* accessory = AccessoryOf(desk, id);
    ASSERT_NE(accessory, nullptr) << "no accessory " << id;
    clickAt(ScreenPoint(desk, accessory->GetRect().center()));
    QTest::qWait(300);
  }
  // The accessory window once it shows; null when none came within five seconds.
  QWidget* WaitForAccessoryWindow() const {
    QWidget* window = nullptr;
    if (!QTest::qWaitFor([&] { return (window = AccessoryWindow()) != nullptr; }, 5000) ||
        !waitExposed(*window)) {
      return nullptr;
    }
    return window;
  }
  std::map<int, QRect> AccessoryRects(CDeskWin* desk) const {
    std::map<int, QRect> rects;
    for (const auto& accessory : desk->Theme().Accessories()) {
      rects[accessory->GetAccessoryId()] = accessory->GetRect();
    }
    return rects;
  }
};

}  // namespace jv::test
