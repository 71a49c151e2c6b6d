// What the tests of jbrowser on the test X server share: a data root of their own whose JVC
// folder holds the build's programs, a fake desk serving the IPC channel "Joyvale" (the web
// time it gives, the closing reports it gets), browsers started as programs, their windows
// and DDE opens.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "DdeClient.h"
#include "PeerServer.h"
#include "ProxyHost.h"
#include "RegistryStore.h"
#include "ScratchDir.h"
#include "Sitedb.h"
#include "WindowControl.h"
#include "WindowEndpoint.h"
#include "jbrshelp.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace jv {

// What the fake desk answers and what it was told.
inline std::atomic<uint32_t> deskReply{600};
inline std::atomic<int> closedReports{0};

inline int deskCallback(int code, void* data, int) {
  if (code == IpcTimeLeft) {
    uint32_t reply = deskReply;
    std::memcpy(data, &reply, sizeof reply);
    return sizeof reply;
  }
  if (code == IpcBrowserClosed) ++closedReports;
  return 0;
}

inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::seconds patience = 60s) {
  const auto end = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

class BrowserX11 : public testing::Test {
 protected:
  void SetUp() override {
    control_ = WindowControl::create();
    if (!control_->available()) GTEST_SKIP() << "no X display";
    ::setenv("JOYVALE_ROOT", root_.path().c_str(), 1);
    // The build's programs and pages, each linked, so that files the test writes there (the
    // printer's choice, history.dat, its own pages) stay the test's; the install path names
    // that folder.
    const fs::path install = root_.path() / "JVC";
    fs::create_directories(install / "html");
    for (const fs::directory_entry& entry : fs::directory_iterator(JV_INSTALL_DIR)) {
      if (entry.path().filename() != "html")
        fs::create_symlink(entry.path(), install / entry.path().filename());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(JV_INSTALL_DIR "/html"))
      fs::create_symlink(entry.path(), install / "html" / entry.path().filename());
    RegistryStore::forDataRoot().setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale",
                                           "Install Path", install.string());
    // A proxy port of the test's own, from the system: a host left by another tree's run or
    // by a crashed one never answers this test's browsers.
    test::writeText(root_.file("upmiq.ini"),
                    "[TCPIP]\nListenPort = " + std::to_string(FreeLoopbackPort()) + "\n");
    closedReports = 0;
    ASSERT_EQ(IpcServerListen(deskCallback, "Joyvale", &desk_, 256), IpcListenOk);
  }

  void TearDown() override {
    browsers_.clear();
    if (desk_) IpcServerShutdown(desk_);
    if (WindowEndpoint::exists(ProxyHost::kWindowClass)) {
      WindowEndpoint::post(ProxyHost::kWindowClass,
                           {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
      eventually([] { return !WindowEndpoint::exists(ProxyHost::kWindowClass); }, 10s);
    }
    ::unsetenv("JOYVALE_ROOT");
    ::unsetenv("JV_BROWSER_TICK_MS");
    ::unsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  }

  ChildProcess& startBrowser(std::vector<std::string> switches = {"/o"}) {
    std::vector<std::string> argv{std::string(JV_INSTALL_DIR) + "/jbrowser"};
    argv.insert(argv.end(), switches.begin(), switches.end());
    int n = static_cast<int>(browsers_.size());
    browsers_.push_back(std::make_unique<ChildProcess>(
        argv, root_.path() / ("browser" + std::to_string(n) + ".out"),
        root_.path() / ("browser" + std::to_string(n) + ".err")));
    return *browsers_.back();
  }

  // Titles of the browser windows on the display.
  std::vector<ClientWindow> browserWindows() {
    std::vector<ClientWindow> found;
    for (const ClientWindow& window : control_->clientWindows()) {
      if (window.title.ends_with("Navigateur de Joyvale")) found.push_back(window);
    }
    return found;
  }

  // The browser windows once there are `count` of them: one listing, so that a window whose
  // title changes meanwhile is neither missed nor counted twice.
  std::vector<ClientWindow> waitForBrowserWindows(size_t count) {
    std::vector<ClientWindow> shown;
    if (!eventually([&] { return (shown = browserWindows()).size() == count; })) {
      ADD_FAILURE() << "not " << count << " browser windows";
      shown.resize(count);
    }
    return shown;
  }
  // The first browser window listed, once one is; a blank one after a failure.
  ClientWindow shownBrowser() {
    std::vector<ClientWindow> shown;
    if (eventually([&] { return !(shown = browserWindows()).empty(); })) return shown.front();
    ADD_FAILURE() << "no browser window";
    return {};
  }

  bool showsTitle(const std::string& title) {
    return eventually([&] {
      for (const ClientWindow& window : browserWindows()) {
        if (window.title == title + " - Navigateur de Joyvale") return true;
      }
      return false;
    });
  }

  void open(const std::string& address) {
    std::unique_ptr<DdeClient> client;
    ASSERT_TRUE(
        eventually([&] { return (client = DdeClient::connect("JBROWSER", "System")) != nullptr; }));
    EXPECT_TRUE(client->execute("[open(\"" + address + "\")]"));
  }

  std::string page(const char* name) const {
    return "file://" + (root_.path() / "JVC/html" / name).string();
  }

  // A page of the test's own among the product's pages, which the browser opens as files; its
  // address.
  std::string writePage(const std::string& name, const std::string& html) {
    test::writeText((root_.path() / "JVC/html" / name).string(), html);
    return page(name.c_str());
  }

  // A new site database in the root, where the proxy's filter and the browser find it; -1
  // (and a failure) when it cannot be made.
  SitedbHandle createDatabase() {
    const std::string folder = root_.file("db");
    fs::create_directories(folder);
    EXPECT_EQ(SitedbSetDatabasePath(folder.c_str()), 0);
    SitedbHandle db = SitedbCreateDatabase("Database");
    EXPECT_NE(db, -1);
    return db;
  }

  // How many browser windows show `title`.
  size_t windowsTitled(const std::string& title) {
    size_t count = 0;
    for (const ClientWindow& window : browserWindows())
      count += window.title == title + " - Navigateur de Joyvale";
    return count;
  }

  test::ScratchDir root_;
  std::unique_ptr<WindowControl> control_;
  IpcHandle desk_ = nullptr;
  std::vector<std::unique_ptr<ChildProcess>> browsers_;
};

}  // namespace jv
