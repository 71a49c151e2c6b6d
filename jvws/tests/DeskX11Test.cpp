// The desk program on the test X server with openbox: it starts full screen in secure mode,
// hides the other programs' windows and the taskbar, answers on its DDE names, refuses a
// second copy, and gives every hidden window back when it ends. A screenshot of the running
// desk is saved in <build>/screenshots/desk.png for review.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DdeClient.h"
#include "DeskProgramX11.h"
#include "DeskStrings.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

using namespace std::chrono_literals;
using namespace jv::test;

class DeskX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no test X server";
    fs::create_directory_symlink(JV_INSTALL_DIR, root_.root() / "JVC");
    observer_ = std::make_unique<Observer>();
  }

  std::unique_ptr<Process> StartClient(const std::string& title, bool dock) {
    auto client =
        std::make_unique<Process>(std::vector<std::string>{JV_TEST_BIN_DIR "/jvplatform_x11_client",
                                                           title, dock ? "dock" : "normal"},
                                  true);
    EXPECT_NE(client->window(), 0u) << "the test client did not start";
    EXPECT_TRUE(Eventually([&] { return observer_->Viewable(client->window()); }));
    return client;
  }
  std::unique_ptr<Process> StartDesk() {
    return std::make_unique<Process>(
        std::vector<std::string>{(root_.root() / "JVC" / "Joyvale").string()});
  }
  static std::optional<std::string> MachineValue(const std::string& key, const std::string& name) {
    std::string value;
    if (RegistryStore::forDataRoot().queryString(Hive::LocalMachine, key, name, value) != REG_OK) {
      return std::nullopt;
    }
    return value;
  }
  static void SaveScreenshot() {
    QImage shot;
    ASSERT_TRUE(Eventually([&] {
      shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      return !shot.isNull() && shot.pixel(110, 70) != qRgb(255, 255, 255);
    })) << "the desk was not drawn over the test client's place";
    const fs::path folder = fs::path(JV_BUILD_DIR) / "screenshots";
    fs::create_directories(folder);
    ASSERT_TRUE(shot.save(QString::fromStdString((folder / "desk.png").string())));
  }

  test::TestRoot root_;
  std::unique_ptr<Observer> observer_;
};

TEST_F(DeskX11Test, RunsFullScreenInSecureModeAndGivesTheScreenBack) {
  const std::string runOnce = DeskString(IDS_RUN_ONCE_KEY);
  const std::string fixer = DeskString(IDS_REGISTRY_FIXER_VALUE);
  std::unique_ptr<Process> other = StartClient("Fenêtre de test", false);
  std::unique_ptr<Process> panel = StartClient("Barre de test", true);

  std::unique_ptr<Process> desk = StartDesk();
  ASSERT_TRUE(Eventually([&] { return observer_->CoversTheScreen(desk->pid()); }))
      << "the desk did not cover the screen";
  ASSERT_TRUE(Eventually([&] {
    return !observer_->Viewable(other->window()) && !observer_->Viewable(panel->window());
  })) << "the other windows stayed on the screen";
  // Start-up goes on after the screen is covered: wait for its later steps too.
  EXPECT_TRUE(Eventually([&] { return MachineValue(runOnce, fixer).has_value(); }))
      << "the registry fixer is in RunOnce";
  for (const char* service : {"jvis", "Joyvale"}) {
    EXPECT_TRUE(Eventually([&] { return DdeClient::connect(service, "System") != nullptr; }))
        << service;
  }
  SaveScreenshot();

  // A second copy shows its message, and leaves once it is closed, changing nothing.
  std::unique_ptr<Process> second = StartDesk();
  std::vector<xcb_window_t> message;
  ASSERT_TRUE(Eventually([&] {
    message = observer_->WindowsOf(second->pid());
    return !message.empty() && observer_->Viewable(message.front());
  })) << "the second copy showed no message";
  observer_->Close(message.front());
  ASSERT_TRUE(Eventually([&] { return second->Exit().has_value(); }));
  EXPECT_TRUE(WIFEXITED(*second->Exit()) && WEXITSTATUS(*second->Exit()) == 0);
  EXPECT_TRUE(desk->Running());
  EXPECT_TRUE(observer_->CoversTheScreen(desk->pid()));
  EXPECT_FALSE(observer_->Viewable(other->window()));
  EXPECT_TRUE(MachineValue(runOnce, fixer));

  // The session ends the desk: it shuts down in order.
  kill(desk->pid(), SIGTERM);
  ASSERT_TRUE(Eventually([&] { return desk->Exit().has_value(); }));
  EXPECT_TRUE(WIFEXITED(*desk->Exit()) && WEXITSTATUS(*desk->Exit()) == 0);
  EXPECT_TRUE(Eventually([&] {
    return observer_->Viewable(other->window()) && observer_->Viewable(panel->window());
  })) << "the hidden windows did not come back";
  EXPECT_FALSE(MachineValue(runOnce, fixer));
  std::string version;
  ReadSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_VERSION), &version, "");
  EXPECT_EQ(version, "261");
}

}  // namespace
}  // namespace jv
