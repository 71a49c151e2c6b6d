// Fixture of the tests and benchmarks that run a child's real desk with the shipped themes
// and accessory libraries, registered as a first run registers them: finding the accessories
// and their windows and the widgets inside.
#pragma once

#include <QApplication>
#include <QScreen>
#include <vector>

#include "CDDB.h"
#include "CImage.h"
#include "CImageButton.h"
#include "DeskScreensFixture.h"
#include "ResourceModule.h"

namespace jv::test {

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

class ShippedAccessoriesTest : public DeskScreensTest {
 protected:
  ShippedAccessoriesTest() {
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
  ~ShippedAccessoriesTest() override { CDDB::SetStaticPalette(nullptr); }

  static CAccessory* AccessoryOf(CDeskWin* desk, int id) {
    for (const auto& accessory : desk->Theme().Accessories()) {
      if (accessory->GetAccessoryId() == id) return accessory.get();
    }
    return nullptr;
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

  std::unique_ptr<Palette> palette_;
};

}  // namespace jv::test
