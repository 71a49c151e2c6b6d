// The driver against the stand-in AOL client under a real X server with openbox, through the
// library's exports as the desk and the browser call them: the client is started through the
// launcher and signs a screen name on, its frame is minimised, and it is signed off. A
// screenshot of the signed-on client is saved in <build>/screenshots/aol-standin.png.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "RegistryStore.h"
#include "ScratchDir.h"
#include "WindowControl.h"
#include "X11TestDisplay.h"
#include "X11TestSupport.h"
#include "netpoke.h"

namespace jv {
namespace {

namespace fs = std::filesystem;
using test::eventually;

constexpr const char* kAolKey = "Software\\America Online\\AOL\\CurrentVersion";

class AolStandinX11Test : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::useX11TestDisplay()) GTEST_SKIP() << "no test X server (JV_TEST_DISPLAY)";
    for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) unsetenv(name);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("JOYVALE_ROOT", root_.path().c_str(), 1);
    fs::create_directories(root_.path() / "JVC");
    fs::create_directories(client());
    fs::create_symlink(JV_TEST_BIN_DIR "/Launch32.so", root_.path() / "JVC/Launch32.so");
    fs::create_symlink(JV_TEST_BIN_DIR "/aol-standin", client() / "aol");
    test::writeText((client() / "aol.ini").string(),
                    "[ScreenNames]\nName1=Julie\nName2=Tom\nLastUsed=Julie\n");
    ASSERT_EQ(RegistryStore::forDataRoot().setString(Hive::CurrentUser, kAolKey, "AppPath",
                                                     client().string()),
              REG_OK);
    observer_ = std::make_unique<test::Observer>();
  }

  fs::path client() const { return root_.path() / "AOL"; }

  // The stand-in's frame, found as the driver finds it.
  std::optional<ClientWindow> frame() {
    for (const ClientWindow& window : WindowControl::shared()->clientWindows()) {
      if (window.windowClass == "AOL Frame25") return window;
    }
    return std::nullopt;
  }

  void saveScreenshot() {
    int argc = 1;
    char name[] = "netpoke_x11_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const fs::path folder = fs::path(JV_BUILD_DIR) / "screenshots";
    fs::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "aol-standin.png").string())));
  }

  test::ScratchDir root_;
  std::unique_ptr<test::Observer> observer_;
};

TEST_F(AolStandinX11Test, SignsOnThroughTheLauncherMinimisesAndSignsOff) {
  ASSERT_EQ(QRLY_AOLInit(), 1);
  char folder[AOL_FOLDER_SIZE];
  ASSERT_EQ(QRLY_AOLIsInstalled(folder, sizeof folder), 1);
  EXPECT_EQ(std::string(folder), client().string());
  EXPECT_EQ(QRLY_AOLIsRunning(), 0);
  EXPECT_EQ(QRLY_AOLGetNumScreenNames(), 2);

  // A screen name the client lacks: started, but refused.
  EXPECT_EQ(QRLY_AOLLaunch("Personne", "motdepasse"), 0);
  EXPECT_EQ(QRLY_AOLIsRunning(), 1);
  EXPECT_EQ(QRLY_AOLIsOnline(), 0);

  ASSERT_EQ(QRLY_AOLLaunch("Julie", "motdepasse"), 1);
  EXPECT_EQ(QRLY_AOLIsRunning(), 1);
  EXPECT_EQ(QRLY_AOLIsOnline(), 1);
  std::optional<ClientWindow> window = frame();
  ASSERT_TRUE(window);
  EXPECT_TRUE(eventually([&] { return observer_->minimised(window->id); }))
      << "the client's frame was not minimised";
  EXPECT_TRUE(WindowControl::shared()->hiddenWindows().empty()) << "minimised, not hidden";

  // Brought back to be seen in the screenshot.
  observer_->restore(window->id);
  ASSERT_TRUE(eventually([&] { return observer_->restored(window->id); }));
  saveScreenshot();

  ASSERT_EQ(QRLY_AOLSignOff(), 1);
  EXPECT_TRUE(eventually([] { return QRLY_AOLIsRunning() == 0; })) << "the client did not close";
  EXPECT_TRUE(eventually([&] { return !frame(); }));
  EXPECT_EQ(QRLY_AOLSignOff(), 0) << "nothing runs any more";
  EXPECT_EQ(QRLY_AOLFree(), 1);
}

}  // namespace
}  // namespace jv
