// A test accessory library. Built once per accessory id and once per faulty variant:
//   TEST_ACCESSORY_ID  the id its class passes to the base (its ACCINF holds the same)
//   TEST_LOAD_THROWS   its Load throws a class-library exception
//   TEST_NO_CREATED    it exports no CreatedDA
//   TEST_CREATES_NULL  its CreatedDA gives no object
//   TEST_OPENS_WINDOW  its action opens a window over the desk, as a shipped accessory does;
//                      closing that window ends the desk's accessory mode
// Counters exported under plain names let the tests see what the desk did with it.
#include <QWidget>

#include "AccessoryEntryPoints.h"
#include "CAccessoryWnd.h"
#include "ClassLibraryError.h"

namespace {

int g_loads = 0;
int g_actions = 0;
int g_deleted = 0;

class TestAccessory : public CAccessory {
 public:
  explicit TestAccessory(QWidget* deskWindow) : CAccessory(deskWindow, TEST_ACCESSORY_ID) {}
  ~TestAccessory() override { ++g_deleted; }

  void DoAction() override {
    ++g_actions;
#ifdef TEST_OPENS_WINDOW
    auto* window = new CAccessoryWnd(m_deskWindow);
    window->setWindowTitle(QStringLiteral("Accessoire de test"));
    window->resize(240, 160);
    window->CentreOnScreen();
    window->show();
#endif
  }
  bool Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName, int pictureOffset,
            int soundOffset, QPoint position, int mode, QString alternateProgram,
            jv::ResourceModule theme, jv::ResourceModule library) override {
    ++g_loads;
#ifdef TEST_LOAD_THROWS
    throw jv::ClassLibraryError(jv::ClassLibraryError::Kind::Resource, "no picture");
#endif
    return CAccessory::Load(deskWindow, deskInfo, std::move(kidName), pictureOffset, soundOffset,
                            position, mode, std::move(alternateProgram), std::move(theme),
                            std::move(library));
  }
};

}  // namespace

#if defined(TEST_NO_CREATED) || defined(TEST_CREATES_NULL)
namespace {
CAccessory* g_made = nullptr;
}
extern "C" __attribute__((visibility("default"))) bool LoadDA(
    QWidget* deskWindow, DA_DESKINFO* deskInfo, QString kidName, int pictureOffset, int soundOffset,
    QPoint position, int mode, QString alternateProgram, jv::ResourceModule theme,
    jv::ResourceModule library) {
  return jv::LoadAccessory(
      g_made, [](QWidget* desk) { return new TestAccessory(desk); }, deskWindow, deskInfo,
      std::move(kidName), pictureOffset, soundOffset, position, mode, std::move(alternateProgram),
      std::move(theme), std::move(library));
}
#ifdef TEST_CREATES_NULL
extern "C" __attribute__((visibility("default"))) CAccessory* CreatedDA() {
  return nullptr;
}
#endif
#else
JV_ACCESSORY_ENTRY_POINTS(TestAccessory);
#endif

extern "C" __attribute__((visibility("default"))) int TestAccessoryLoads() {
  return g_loads;
}
extern "C" __attribute__((visibility("default"))) int TestAccessoryActions() {
  return g_actions;
}
extern "C" __attribute__((visibility("default"))) int TestAccessoriesDeleted() {
  return g_deleted;
}
