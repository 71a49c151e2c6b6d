// The children's browser as the desktop's web-page handler, in a temporary XDG tree: the
// user's defaults saved once and given back, our entry as xdg-utils sees it, and xdg-open
// handing an address to a stand-in browser that runs or has to be started.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "IpcTestSupport.h"
#include "KeyFile.h"
#include "RegistryStore.h"
#include "ScratchDir.h"
#include "jbrshelp.h"

namespace jv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kProduct = "SOFTWARE\\Quorly\\Joyvale";
constexpr const char* kBrowser = "SOFTWARE\\Quorly\\Joyvale\\Browser";
constexpr const char* kOurs = "joyvale-jbrowser.desktop;";

// A program's standard output (its end of line removed) and whether it succeeded.
std::pair<std::string, bool> run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {"", false};
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  int status = ::pclose(pipe);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return {output, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

class BrowserShellHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"config", "data", "etc", "share", "JVC"}) {
      fs::create_directories(root_.path() / folder);
    }
    ASSERT_EQ(store().createKey(Hive::LocalMachine, kBrowser), REG_OK);
    ASSERT_EQ(store().setString(Hive::LocalMachine, kProduct, "Install Path", install().string()),
              REG_OK);
    fs::create_symlink(JV_INSTALL_DIR "/jvddeexec", install() / "jvddeexec");
    fs::create_symlink(JV_TEST_BIN_DIR "/jbrshelp_fake_browser", install() / "jbrowser");
  }

  static RegistryStore& store() { return RegistryStore::forDataRoot(); }
  fs::path install() const { return root_.path() / "JVC"; }
  fs::path mimeApps() const { return root_.path() / "config/mimeapps.list"; }
  fs::path entry() const { return root_.path() / "data/applications/joyvale-jbrowser.desktop"; }

  std::optional<std::string> userDefault(const char* type) const {
    std::optional<KeyFile> file = KeyFile::load(mimeApps());
    return file ? file->value("Default Applications", type) : std::nullopt;
  }
  // The saved copy of a list: its bytes, "(missing)" for a list that was not there.
  std::optional<std::string> saved(const char* list) const {
    RegValue value;
    if (store().queryValue(Hive::LocalMachine, std::string(kBrowser) + "\\ShellLists", list,
                           value) != REG_OK) {
      return std::nullopt;
    }
    if (value.type == REG_NONE) return "(missing)";
    return std::string(value.data.begin(), value.data.end());
  }
  std::optional<uint32_t> shellState() const {
    uint32_t state = 0;
    if (store().queryDword(Hive::LocalMachine, kBrowser, "ShellState", state) != REG_OK) {
      return std::nullopt;
    }
    return state;
  }
  // The lines the stand-in browser wrote, once `line` is among them (or after 10 s).
  std::string browserLogWith(const std::string& line) const {
    std::string log;
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
      log = test::readText(browserLog());
      if (log.find(line + "\n") != std::string::npos) break;
    }
    return log;
  }
  std::string browserLog() const { return (root_.path() / "browser.log").string(); }

  test::ScratchDir root_;
  test::ScopedEnv rootVariable_{"JOYVALE_ROOT", root_.path().string()};
  test::ScopedEnv configHome_{"XDG_CONFIG_HOME", (root_.path() / "config").string()};
  test::ScopedEnv dataHome_{"XDG_DATA_HOME", (root_.path() / "data").string()};
  test::ScopedEnv configDirs_{"XDG_CONFIG_DIRS", (root_.path() / "etc").string()};
  test::ScopedEnv dataDirs_{"XDG_DATA_DIRS", (root_.path() / "share").string()};
  // xdg-utils' own handling, with no desktop environment of its own to ask.
  test::ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", ""};
  test::ScopedEnv session_{"DESKTOP_SESSION", ""};
  test::ScopedEnv kde_{"KDE_FULL_SESSION", ""};
  test::ScopedEnv gnome_{"GNOME_DESKTOP_SESSION_ID", ""};
};

TEST_F(BrowserShellHandlerTest, TheUsersDefaultsAreSavedOnceAndGivenBack) {
  // xdg-mime names only entries that are installed.
  fs::create_directories(root_.path() / "data/applications");
  test::writeText((root_.path() / "data/applications/firefox.desktop").string(),
                  "[Desktop Entry]\nType=Application\nName=Firefox\nExec=/bin/true %u\n");
  test::writeText(mimeApps().string(),
                  "[Default Applications]\n"
                  "text/html=firefox.desktop;\n"
                  "x-scheme-handler/http=firefox.desktop;chromium.desktop;\n"
                  "image/png=viewer.desktop;\n"
                  "[Added Associations]\n"
                  "text/html=firefox.desktop;\n");
  const std::string before = test::readText(mimeApps().string());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(JoyBrowserShellRegister(), 1);
    ASSERT_EQ(JoyBrowserShellRegister(), 1);  // the second keeps the first one's copies
    EXPECT_EQ(userDefault("text/html"), kOurs);
    EXPECT_EQ(userDefault("x-scheme-handler/http"), kOurs);
    EXPECT_EQ(userDefault("x-scheme-handler/https"), kOurs);
    EXPECT_EQ(userDefault("image/png"), "viewer.desktop;");
    EXPECT_EQ(shellState(), 1u);
    EXPECT_EQ(saved("mimeapps.list"), before) << "saved as the user had it, once";
    EXPECT_EQ(run("xdg-mime query default x-scheme-handler/http").first,
              "joyvale-jbrowser.desktop");
    EXPECT_TRUE(fs::exists(entry()));

    ASSERT_EQ(JoyBrowserShellUnregister(), 1);
    EXPECT_EQ(test::readText(mimeApps().string()), before);
    EXPECT_EQ(shellState(), 0u);
    EXPECT_FALSE(saved("mimeapps.list"));
    EXPECT_FALSE(fs::exists(entry()));
    ASSERT_EQ(JoyBrowserShellUnregister(), 1);  // finds nothing to give back
    EXPECT_EQ(test::readText(mimeApps().string()), before);
    EXPECT_EQ(run("xdg-mime query default x-scheme-handler/http").first, "firefox.desktop");
  }
}

TEST_F(BrowserShellHandlerTest, AUserWithoutDefaultsGetsNoneBack) {
  ASSERT_EQ(JoyBrowserShellRegister(), 1);
  EXPECT_EQ(userDefault("x-scheme-handler/https"), kOurs);
  EXPECT_EQ(saved("mimeapps.list"), "(missing)");
  ASSERT_EQ(JoyBrowserShellUnregister(), 1);
  for (const char* type : {"text/html", "x-scheme-handler/http", "x-scheme-handler/https"}) {
    EXPECT_FALSE(userDefault(type)) << type;
  }
  EXPECT_FALSE(fs::exists(mimeApps())) << "a list that was not there is not left behind";
}

// A desktop's own list outranks mimeapps.list, so ours goes there too; both lists come back
// byte for byte (a missing one as missing), and xdg-mime names the user's browser again.
TEST_F(BrowserShellHandlerTest, TheDesktopsOwnListTakesOursAndComesBackAsItWas) {
  test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  fs::create_directories(root_.path() / "data/applications");
  test::writeText((root_.path() / "data/applications/firefox.desktop").string(),
                  "[Desktop Entry]\nType=Application\nName=Firefox\nExec=/bin/true %u\n");
  const fs::path gnome = root_.path() / "config/gnome-mimeapps.list";
  const std::string gnomeBefore =
      "# the desktop's\n[Default Applications]\nx-scheme-handler/http=firefox.desktop";
  test::writeText(gnome.string(), gnomeBefore);
  const std::string query = "xdg-mime query default x-scheme-handler/http";
  ASSERT_EQ(run(query).first, "firefox.desktop");

  ASSERT_EQ(JoyBrowserShellRegister(), 1);
  EXPECT_EQ(run(query).first, "joyvale-jbrowser.desktop");
  const fs::path ubuntu = root_.path() / "config/ubuntu-mimeapps.list";
  for (const fs::path& list : {ubuntu, gnome, mimeApps()}) {
    std::optional<KeyFile> file = KeyFile::load(list);
    ASSERT_TRUE(file) << list;
    EXPECT_EQ(file->value("Default Applications", "x-scheme-handler/http"), kOurs) << list;
  }

  ASSERT_EQ(JoyBrowserShellUnregister(), 1);
  EXPECT_EQ(test::readText(gnome.string()), gnomeBefore);
  EXPECT_FALSE(fs::exists(ubuntu));
  EXPECT_FALSE(fs::exists(mimeApps()));
  EXPECT_EQ(run(query).first, "firefox.desktop");
}

// A list someone changed while ours were in force keeps that change: only the defaults go
// back.
TEST_F(BrowserShellHandlerTest, AListChangedMeanwhileGetsOnlyTheDefaultsBack) {
  test::writeText(mimeApps().string(), "[Default Applications]\ntext/html=firefox.desktop;\n");
  ASSERT_EQ(JoyBrowserShellRegister(), 1);
  std::optional<KeyFile> changed = KeyFile::load(mimeApps());
  ASSERT_TRUE(changed);
  changed->setValue("Default Applications", "image/png", "viewer.desktop;");
  ASSERT_TRUE(changed->save(mimeApps()));

  ASSERT_EQ(JoyBrowserShellUnregister(), 1);
  EXPECT_EQ(userDefault("text/html"), "firefox.desktop;");
  EXPECT_FALSE(userDefault("x-scheme-handler/http"));
  EXPECT_EQ(userDefault("image/png"), "viewer.desktop;");
}

TEST_F(BrowserShellHandlerTest, NothingChangesWithoutTheBrowserKeyOrAReadableFile) {
  ASSERT_EQ(store().deleteKey(Hive::LocalMachine, kBrowser), REG_OK);
  EXPECT_EQ(JoyBrowserShellRegister(), 0);
  EXPECT_EQ(JoyBrowserShellUnregister(), 0);
  EXPECT_FALSE(fs::exists(mimeApps()));
  EXPECT_FALSE(fs::exists(entry()));

  // A file that is there but does not read is left alone.
  ASSERT_EQ(store().createKey(Hive::LocalMachine, kBrowser), REG_OK);
  fs::create_directory(mimeApps());
  EXPECT_EQ(JoyBrowserShellRegister(), 0);
  EXPECT_TRUE(fs::is_directory(mimeApps()));
  EXPECT_FALSE(shellState());
}

TEST_F(BrowserShellHandlerTest, TheEntryRunsTheDdeExecProgramOfTheInstallFolder) {
  ASSERT_EQ(JoyBrowserShellRegister(), 1);
  std::optional<KeyFile> file = KeyFile::load(entry());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->value("Desktop Entry", "Exec"), (install() / "jvddeexec").string() + " %u");
  EXPECT_EQ(file->value("Desktop Entry", "NoDisplay"), "true");

  // The install path is plain text in the command, quoted as the command line's rules say.
  ASSERT_EQ(
      store().setString(Hive::LocalMachine, kProduct, "Install Path", "/opt/Joy Vale 100%/JVC"),
      REG_OK);
  ASSERT_EQ(JoyBrowserShellRegister(), 1);
  file = KeyFile::load(entry());
  ASSERT_TRUE(file);
  EXPECT_EQ(KeyFile::unescape(*file->value("Desktop Entry", "Exec")),
            "\"/opt/Joy Vale 100%%/JVC/jvddeexec\" %u");
}

class XdgOpenTest : public BrowserShellHandlerTest {
 protected:
  void SetUp() override {
    BrowserShellHandlerTest::SetUp();
    ASSERT_EQ(JoyBrowserShellRegister(), 1);
  }
  // xdg-open consults the handlers only in a graphical session; it never reaches this display.
  test::ScopedEnv display_{"DISPLAY", ":4095"};
  // Any other browser it would try does nothing.
  test::ScopedEnv browser_{"BROWSER", "false"};
  test::ScopedEnv log_{"JV_FAKE_BROWSER_LOG", browserLog()};
};

TEST_F(XdgOpenTest, AnAddressReachesTheRunningBrowser) {
  test::Helper browser(JV_TEST_BIN_DIR "/jbrshelp_fake_browser", {});
  ASSERT_NE(browserLogWith("serving").find("serving"), std::string::npos);
  ASSERT_TRUE(run("xdg-open 'https://example.org/jeux?niveau=2&x=1'").second);
  std::string log = browserLogWith("execute [open(\"https://example.org/jeux?niveau=2&x=1\")]");
  EXPECT_EQ(log, "started\nserving\nexecute [open(\"https://example.org/jeux?niveau=2&x=1\")]\n");
}

TEST_F(XdgOpenTest, ABrowserThatDoesNotRunIsStartedFirst) {
  ASSERT_TRUE(run("xdg-open http://example.org/").second);
  std::string log = browserLogWith("execute [open(\"http://example.org/\")]");
  EXPECT_EQ(log, "started /o\nserving\nexecute [open(\"http://example.org/\")]\n");
}

}  // namespace
}  // namespace jv
