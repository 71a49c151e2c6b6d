// Fixture of the tests that drive a child's real desk on the test X server with the shipped
// accessory libraries, registered as a first run registers them: the screen, the accessories'
// places and windows, and a click on an accessory as a child's hand gives it.
#pragma once

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <map>
#include <vector>

#include "CDDB.h"
#include "CImage.h"
#include "CImageButton.h"
#include "DeskScreensFixture.h"
#include "IniSettings.h"
#include "ResourceModule.h"
#include "SettingsFolders.h"
#include "X11Input.h"

namespace jv::test {

// The whole screen once what was asked has been painted.
inline QImage Screen() {
  QTest::qWait(300);
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The first child widget of `parent` of class T (searched by name, so that it also finds the
// widgets of a plug-in's own copy of a class); null when there is none.
template <typename T>
T* FindWidget(const QWidget* parent, const char* className) {
  for (QWidget* child : parent->findChildren<QWidget*>()) {
    if (child->inherits(className)) return static_cast<T*>(child);
  }
  return nullptr;
}

// The child widgets of `parent` of class T, found by dynamic_cast: the desk's shared classes
// carry no meta-object of their own, which findChildren would need.
template <typename T>
std::vector<T*> ChildrenOf(const QWidget* parent) {
  std::vector<T*> found;
  for (QWidget* child : parent->findChildren<QWidget*>()) {
    if (auto* widget = dynamic_cast<T*>(child)) found.push_back(widget);
  }
  return found;
}

template <typename T>
T* ChildOf(const QWidget* parent) {
  const std::vector<T*> found = ChildrenOf<T>(parent);
  return found.empty() ? nullptr : found.front();
}

// The picture button of `window` with command id `id`; null when there is none.
inline CImageButton* ButtonOf(const QWidget* window, int id) {
  for (CImageButton* button : window->findChildren<CImageButton*>()) {
    if (button->GetDlgCtrlID() == id) return button;
  }
  return nullptr;
}

class DeskAccessoriesTest : public DeskScreensTest {
 protected:
  DeskAccessoriesTest() {
    // The shipped accessories and the icon editor's library beside the themes in the install
    // folder, as a real install has them.
    for (const char* library :
         {"libJVEmail.so", "libJVName.so", "libJVChngr.so", "libJVPhoto.so", "libJVIcnEdt.so"}) {
      std::filesystem::create_symlink(std::filesystem::path(JV_INSTALL_DIR) / library,
                                      install() / library);
    }
    SetAccessories({"JVEmail.dll", "JVName.dll", "JVChngr.dll", "JVPhoto.dll"});
    SetCurrentResourceModule(QStringLiteral("Joyvale"));
    palette_ = CImage::MakePalette();
    CDDB::SetStaticPalette(palette_.get());
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    platform_.screen = {screen.width(), screen.height()};
  }
  ~DeskAccessoriesTest() override { CDDB::SetStaticPalette(nullptr); }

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
    movePointer(desk->mapToGlobal(QPoint(4, 4)));
    QTest::qWait(300);
    return desk;
  }
  // Leaves the desk with its Stop button, back to the selection screen.
  void LeaveDesk(CDeskWin* desk) {
    CDimmingImageButton* stop = desk->GetButton(CDeskWin::kStop);
    ASSERT_NE(stop, nullptr);
    clickAt(stop->mapToGlobal(stop->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main_->SelectWin() != nullptr; }, 5000));
  }

  static int KidIniInt(const std::string& folder, const std::string& section,
                       const std::string& key) {
    int value = -1;
    ReadIniInt(section, key, &value, -1, GetKidIniPath(folder, true));
    return value;
  }
  static CAccessory* AccessoryOf(CDeskWin* desk, int id) {
    for (const auto& accessory : desk->Theme().Accessories()) {
      if (accessory->GetAccessoryId() == id) return accessory.get();
    }
    return nullptr;
  }
  // The accessory's place on the screen.
  static QRect OnScreen(CDeskWin* desk, const QRect& rect) {
    return QRect(desk->mapToGlobal(rect.topLeft()), rect.size());
  }
  static void ClickAccessory(CDeskWin* desk, int id) {
    CAccessory* accessory = AccessoryOf(desk, id);
    ASSERT_NE(accessory, nullptr) << "no accessory " << id;
    clickAt(desk->mapToGlobal(accessory->GetRect().center()));
    QTest::qWait(300);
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

  std::unique_ptr<Palette> palette_;
};

}  // namespace jv::test
