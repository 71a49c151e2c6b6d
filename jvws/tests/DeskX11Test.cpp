// The desk program on the test X server with openbox: it starts full screen in secure mode,
// hides the other programs' windows and the taskbar, answers on its DDE names, refuses a
// second copy, and gives every hidden window back when it ends. A screenshot of the running
// desk is saved in <build>/screenshots/desk.png for review.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CKid.h"
#include "DdeClient.h"
#include "DeskStrings.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "TestRoot.h"

extern char** environ;

namespace fs = std::filesystem;

namespace jv {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;

bool Eventually(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// A program started by the test; killed if it still runs when the test ends. With
// `printsWindow`, its first line of output is the id of its window.
class Process {
 public:
  explicit Process(std::vector<std::string> argv, bool printsWindow = false) {
    int out[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (printsWindow && pipe2(out, O_CLOEXEC) == 0) {
      posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    }
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    if (out[1] >= 0) close(out[1]);
    if (out[0] >= 0) {
      std::string line;
      pollfd ready = {out[0], POLLIN, 0};
      char c = 0;
      while (pid_ && poll(&ready, 1, 10000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') {
        line += c;
      }
      close(out[0]);
      window_ = std::strtoul(line.c_str(), nullptr, 16);
    }
  }
  ~Process() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  xcb_window_t window() const { return window_; }
  bool Running() { return !Exit(); }
  // Its exit status once it has ended.
  std::optional<int> Exit() {
    int status = 0;
    if (!status_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_;
  }

 private:
  pid_t pid_ = 0;
  xcb_window_t window_ = 0;
  std::optional<int> status_;
};

// The test's own view of the display.
class Observer {
 public:
  Observer() : connection_(xcb_connect(nullptr, nullptr)) {
    xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_), nullptr);
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  }
  ~Observer() {
    xcb_ewmh_connection_wipe(&ewmh_);
    xcb_disconnect(connection_);
  }

  int ScreenWidth() const { return screen_->width_in_pixels; }
  int ScreenHeight() const { return screen_->height_in_pixels; }

  bool Viewable(xcb_window_t window) {
    auto reply = Own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  }
  // The managed windows of process `pid`.
  std::vector<xcb_window_t> WindowsOf(pid_t pid) {
    std::vector<xcb_window_t> found;
    xcb_ewmh_get_windows_reply_t list;
    if (!xcb_ewmh_get_client_list_reply(&ewmh_, xcb_ewmh_get_client_list(&ewmh_, 0), &list,
                                        nullptr)) {
      return found;
    }
    for (uint32_t i = 0; i < list.windows_len; ++i) {
      uint32_t owner = 0;
      if (xcb_ewmh_get_wm_pid_reply(&ewmh_, xcb_ewmh_get_wm_pid(&ewmh_, list.windows[i]), &owner,
                                    nullptr) &&
          owner == static_cast<uint32_t>(pid)) {
        found.push_back(list.windows[i]);
      }
    }
    xcb_ewmh_get_windows_reply_wipe(&list);
    return found;
  }
  // A viewable window of `pid` that covers the whole screen.
  bool CoversTheScreen(pid_t pid) {
    for (xcb_window_t window : WindowsOf(pid)) {
      auto geometry =
          Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
      auto origin = Own(xcb_translate_coordinates_reply(
          connection_, xcb_translate_coordinates(connection_, window, screen_->root, 0, 0),
          nullptr));
      if (geometry && origin && Viewable(window) && origin->dst_x == 0 && origin->dst_y == 0 &&
          geometry->width == ScreenWidth() && geometry->height == ScreenHeight()) {
        return true;
      }
    }
    return false;
  }
  // Asks the window manager to close the window, as its close button does.
  void Close(xcb_window_t window) {
    xcb_ewmh_request_close_window(&ewmh_, 0, window, XCB_CURRENT_TIME,
                                  XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    xcb_flush(connection_);
  }

  // A left click at a point of the screen, as the mouse gives it.
  void Click(int x, int y) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root,
                        int16_t(x), int16_t(y), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }
  // Alt+F4, as the keyboard gives it.
  void AltF4() {
    const xcb_keycode_t alt = 64;  // Alt_L on the test server's keymap
    const xcb_keycode_t f4 = 70;
    for (auto [type, key] : {std::pair{XCB_KEY_PRESS, alt}, std::pair{XCB_KEY_PRESS, f4},
                             std::pair{XCB_KEY_RELEASE, f4}, std::pair{XCB_KEY_RELEASE, alt}}) {
      xcb_test_fake_input(connection_, uint8_t(type), key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_flush(connection_);
  }

 private:
  template <typename T>
  static std::unique_ptr<T, decltype(&std::free)> Own(T* reply) {
    return {reply, &std::free};
  }

  xcb_connection_t* connection_;
  xcb_ewmh_connection_t ewmh_;
  xcb_screen_t* screen_;
};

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
  // Once the desk is drawn where the white test client's window was (at 10, 10).
  // The screen, once `condition` holds for it; saved as `name` in the screenshots folder.
  static bool ShotWhen(const std::string& name,
                       const std::function<bool(const QImage&)>& condition) {
    QImage shot;
    const bool seen = Eventually([&] {
      shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      return !shot.isNull() && condition(shot);
    });
    const fs::path folder = fs::path(JV_BUILD_DIR) / "screenshots";
    fs::create_directories(folder);
    shot.save(QString::fromStdString((folder / name).string()));
    return seen;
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

// A child's way in to the real program: the start-up animation clicked away, the selection
// screen with six children and its arrows (program-selection.png), a child's tile clicked, the
// child's desk (program-desk.png); Alt+F4 changes nothing.
TEST_F(DeskX11Test, ChildPicksATileAndGetsTheDesk) {
  // The four themes, as the first run names them.
  ASSERT_EQ(WriteSettingDword(DeskString(IDS_DESKS_SECTION), DeskString(IDS_NUM_DESKS), 4), 0);
  for (auto [position, library] : {std::pair{1, "decor11.dll"}, std::pair{2, "decor12.dll"},
                                   std::pair{3, "decor15.dll"}, std::pair{4, "decor16.dll"}}) {
    ASSERT_EQ(RegistryStore::forDataRoot().setString(
                  Hive::LocalMachine, "Software\\Quorly\\Joyvale\\" + DeskString(IDS_DESKS_SECTION),
                  DeskString(IDS_DESK) + std::to_string(position), library),
              REG_OK);
  }
  fs::create_directories(GetChildrenFolder());
  for (const char* name : {"Anne", "Bruno", "Chloé", "David", "Emma"}) {
    CKid kid(nullptr);
    kid.m_firstName = name;
    ASSERT_TRUE(kid.Save());
  }
  std::unique_ptr<Process> desk = StartDesk();
  ASSERT_TRUE(Eventually([&] { return observer_->CoversTheScreen(desk->pid()); }));
  // At 1280 × 1024 the screens are drawn at scale 2 from (0, 32): the selection screen's sky
  // is light blue.
  const auto selectionShows = [](const QImage& shot) {
    const QColor sky(shot.pixel(40, 72));
    return sky.blue() > 200 && sky.red() < 200;
  };
  ASSERT_TRUE(Eventually([&] {
    observer_->Click(640, 512);  // the animation closes on a click
    std::this_thread::sleep_for(300ms);
    return selectionShows(QGuiApplication::primaryScreen()->grabWindow(0).toImage());
  })) << "the selection screen did not come";
  ASSERT_TRUE(ShotWhen("program-selection.png", [](const QImage& shot) {
    // The right arrow's white point, beside the board.
    return shot.pixel(1174 + 50, 32 + 550 + 50) == qRgb(255, 255, 255);
  })) << "no arrows for six children";

  // Anne's tile: the second of the top row.
  observer_->Click(889, 32 + 308 + 120);
  // The first theme's desk is a night sky.
  ASSERT_TRUE(ShotWhen("program-desk.png", [](const QImage& shot) {
    const QColor sky(shot.pixel(640, 100));
    return sky.lightness() < 80 && sky.blue() > sky.red() + 10;
  })) << "the desk did not come";
  observer_->AltF4();
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(desk->Running());
  EXPECT_TRUE(observer_->CoversTheScreen(desk->pid()));

  kill(desk->pid(), SIGTERM);
  ASSERT_TRUE(Eventually([&] { return desk->Exit().has_value(); }));
  EXPECT_TRUE(WIFEXITED(*desk->Exit()) && WEXITSTATUS(*desk->Exit()) == 0);
}

}  // namespace
}  // namespace jv
