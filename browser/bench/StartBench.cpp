// Time from the start of jbrowser to its first page fetched through jvproxy (the host down,
// so the browser starts it, and the host already up), and the memory of jbrowser, its
// QtWebEngineProcess children and jvproxy, beside a bare page view loading the same page
// through the same proxy. Runs on $DISPLAY; prints a table.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "DdeClient.h"
#include "PeerServer.h"
#include "ProxyHost.h"
#include "ScratchDir.h"
#include "Sitedb.h"
#include "WindowControl.h"
#include "WindowEndpoint.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Runs of each kind. The table heading says "median of 3" in plain text, so a change here needs
// the same change there; an odd number gives a true middle run.
constexpr int kRuns = 3;

// Tries the condition at once, then again after 10 ms pauses. The clock is read after a failed
// try, so a condition that turns true on a late last try still counts. The pause also bounds how
// finely the start times are measured.
bool eventually(const std::function<bool()>& condition, std::chrono::seconds patience = 60s) {
  const auto end = Clock::now() + patience;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Resident memory in kB of a process.
long rssOf(int pid) {
  // The kernel writes this line as "VmRSS:", blanks, a number and "kB"; atol skips the blanks
  // after the six characters of the label. A process that has ended meanwhile has no file to read
  // and counts as 0.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// Every live process with its parent and command name.
struct Proc {
  int parent;
  std::string name;
};
std::map<int, Proc> processes() {
  std::map<int, Proc> all;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    // Entries of /proc that are no processes, such as "meminfo", give 0 here and are skipped.
    int pid = std::atoi(entry.path().filename().c_str());
    if (pid <= 0) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The name stands in parentheses and may hold some itself, hence the first opening and the
    // last closing one. In "77 (jvproxy) S 12" they lie at 3 and 11: the name is the 7 characters
    // from 4, and the parent's number starts at 11 + 4 = 15, past the state letter. A process that
    // ended before the read leaves an empty text and is skipped.
    size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    int parent = std::atoi(text.c_str() + close + 4);
    all[pid] = {parent, text.substr(open + 1, close - open - 1)};
  }
  return all;
}

// Whether a process runs with `root` as its data root.
bool runsIn(int pid, const fs::path& root) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/environ");
  const std::string wanted = "JOYVALE_ROOT=" + root.string();
  std::string variable;
  // The kernel separates the variables with zero bytes, not line ends. They are those the process
  // was started with, which is how a jvproxy serving another data root is told apart.
  while (std::getline(file, variable, '\0')) {
    if (variable == wanted) return true;
  }
  return false;
}

// RSS in kB of `pid` and of its QtWebEngineProcess descendants, and of the jvproxy of `root`.
struct Memory {
  long program = 0, engine = 0, proxy = 0;
};
Memory memoryOf(int pid, const fs::path& root) {
  Memory memory{rssOf(pid), 0, 0};
  std::map<int, Proc> all = processes();
  for (const auto& [child, proc] : all) {
    if (proc.name == "jvproxy" && runsIn(child, root)) memory.proxy += rssOf(child);
    // The kernel cuts command names to 15 characters, so "QtWebEngineProcess" appears as
    // "QtWebEngineProc".
    if (proc.name.rfind("QtWebEngineProc", 0) != 0) continue;
    // Climbs from parent to parent, since an engine process may be a grandchild of the program.
    // The count check ends the climb at a parent missing from the snapshot, and keeps operator[]
    // from inserting into the map being walked. Pages shared between engine processes are counted
    // once per process in the sum.
    for (int up = proc.parent; up > 1; up = all.count(up) ? all[up].parent : 0) {
      if (up == pid) {
        memory.engine += rssOf(child);
        break;
      }
    }
  }
  return memory;
}

struct Result {
  double seconds = 0;
  Memory memory;
};

class Bench {
 public:
  // Builds the data root that the programs find through JOYVALE_ROOT, which must be set before the
  // first of them starts because they inherit it. False means that nginx or the display is
  // missing, and main then skips the measurement.
  bool setUp() {
    ::setenv("JOYVALE_ROOT", root_.path().c_str(), 1);
    fs::create_directory_symlink(JV_INSTALL_DIR, root_.path() / "JVC");
    jv::test::writeText(root_.file("upmiq.ini"),
                        "[TCPIP]\nListenPort = " + std::to_string(proxyPort_) + "\n");
    nginx_ = PeerServer::nginx(root_.path() / "nginx");
    if (!nginx_) return false;
    fs::create_directories(root_.path() / "nginx/www/kid");
    jv::test::writeText((root_.path() / "nginx/www/kid/page.html").string(),
                        "<html><head><title>START</title></head><body>Page</body></html>\n");
    url_ = "http://127.0.0.1:" + std::to_string(nginx_->port()) + "/kid/page.html";
    std::string folder = root_.file("db");
    fs::create_directories(folder);
    SitedbSetDatabasePath(folder.c_str());
    // The site entered is the folder /kid/, which holds the page to be fetched. The new user is
    // made the active one, and the database is closed before the first run.
    SitedbHandle db = SitedbCreateDatabase("Database");
    SiteData open{1, 0, 0, 0, 0, 0};
    uint32_t site = 0, child = 0;
    SitedbAddSite(db, ("http://127.0.0.1:" + std::to_string(nginx_->port()) + "/kid/").c_str(),
                  &open, &site);
    SitedbCreateUser(db, &child);
    SitedbSetActiveUser(db, child);
    SitedbCloseDatabase(db);
    control_ = jv::WindowControl::create();
    return control_->available();
  }

  std::optional<jv::ClientWindow> windowTitled(const std::string& title) {
    for (const jv::ClientWindow& window : control_->clientWindows()) {
      if (window.title == title) return window;
    }
    return std::nullopt;
  }

  // One timed run, from before the process is started until its window bears the page's title.
  // Nothing comes back when the DDE service or the title fails to appear within the 60 seconds
  // given to each.
  std::optional<Result> browser() {
    auto start = Clock::now();
    ChildProcess browser({std::string(JV_INSTALL_DIR) + "/jbrowser", "/o"},
                         root_.path() / "browser.out", root_.path() / "browser.err");
    std::unique_ptr<jv::DdeClient> client;
    if (!eventually(
            [&] { return (client = jv::DdeClient::connect("JBROWSER", "System")) != nullptr; }))
      return std::nullopt;
    client->execute("[open(\"" + url_ + "\")]");
    std::optional<jv::ClientWindow> window;
    if (!eventually(
            [&] { return (window = windowTitled("START - Navigateur de Joyvale")).has_value(); }))
      return std::nullopt;
    // Members in braces are evaluated from left to right, so the time is taken before the walk
    // through /proc and does not include it.
    Result result{std::chrono::duration<double>(Clock::now() - start).count(),
                  memoryOf(window->pid, root_.path())};
    // The browser must be gone before the next run, which would otherwise find the old window by
    // its title.
    control_->close(window->id);
    browser.wait();
    return result;
  }

  // The yardstick: the same page and proxy port, but the window title is the page's alone. The
  // host has to be up already, so main calls startHost first.
  std::optional<Result> bare() {
    auto start = Clock::now();
    ChildProcess view(
        {std::string(JV_BUILD_DIR) + "/bench/jbrowser_bare", url_, std::to_string(proxyPort_)},
        root_.path() / "bare.out", root_.path() / "bare.err");
    std::optional<jv::ClientWindow> window;
    if (!eventually([&] { return (window = windowTitled("START")).has_value(); }))
      return std::nullopt;
    Result result{std::chrono::duration<double>(Clock::now() - start).count(),
                  memoryOf(window->pid, root_.path())};
    view.stop();
    return result;
  }

  std::unique_ptr<ChildProcess> startHost() {
    auto host = std::make_unique<ChildProcess>(
        std::vector<std::string>{(root_.path() / "JVC/jvproxy").string()},
        root_.path() / "host.out", root_.path() / "host.err");
    eventually([] { return jv::WindowEndpoint::exists(ProxyHost::kWindowClass); });
    std::this_thread::sleep_for(500ms);  // its engine listens a moment after its window
    return host;
  }

  static void stopHost() {
    jv::WindowEndpoint::post(ProxyHost::kWindowClass,
                             {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
    eventually([] { return !jv::WindowEndpoint::exists(ProxyHost::kWindowClass); }, 10s);
  }

 private:
  jv::test::ScratchDir root_;
  // Picked once, so that the port written to upmiq.ini and the one given to the bare view agree.
  const int proxyPort_ = FreeLoopbackPort();
  std::unique_ptr<PeerServer> nginx_;
  std::unique_ptr<jv::WindowControl> control_;
  std::string url_;
};

// The median run of each kind.
std::optional<Result> median(std::vector<Result> results) {
  if (results.empty()) return std::nullopt;
  // Sorted by time alone: the memory figures printed are those of the run with the median time,
  // not medians of their own. Three runs give index 1; if one failed, index 1 of two is the
  // slower.
  std::sort(results.begin(), results.end(),
            [](const Result& a, const Result& b) { return a.seconds < b.seconds; });
  return results[results.size() / 2];
}

// One line of the table; the time also as a share of the bare page view's (target: 1.5 at most).
void report(const char* name, const std::optional<Result>& result,
            const std::optional<Result>& bare) {
  if (!result) {
    std::printf("%-28s failed\n", name);
    return;
  }
  std::printf("%-28s %8.2f s %10ld kB %12ld kB %10ld kB", name, result->seconds,
              result->memory.program, result->memory.engine, result->memory.proxy);
  if (bare && bare->seconds > 0) std::printf(" %8.2f", result->seconds / bare->seconds);
  std::printf("\n");
}

}  // namespace

int main() {
  Bench bench;
  if (!bench.setUp()) {
    std::printf("jbrowser start: needs nginx and an X display; skipped\n");
    return 0;
  }
  std::vector<Result> down, up, bare;
  for (int i = 0; i < kRuns; ++i) {
    if (auto result = bench.browser()) down.push_back(*result);
    // Whatever host the run left behind is stopped, so that the next run has to start its own
    // again.
    Bench::stopHost();
  }
  auto host = bench.startHost();
  for (int i = 0; i < kRuns; ++i) {
    if (auto result = bench.bare()) bare.push_back(*result);
  }
  for (int i = 0; i < kRuns; ++i) {
    if (auto result = bench.browser()) up.push_back(*result);
    // The last browser to close stops the host, so it may need starting again before the next run
    // can find it up.
    if (!jv::WindowEndpoint::exists(ProxyHost::kWindowClass)) host = bench.startHost();
  }
  Bench::stopHost();
  std::printf("%-28s %10s %13s %15s %13s %8s\n", "first page (median of 3)", "time", "program RSS",
              "engine RSS", "jvproxy RSS", "x bare");
  const std::optional<Result> yardstick = median(bare);
  report("jbrowser, host down", median(down), yardstick);
  report("jbrowser, host up", median(up), yardstick);
  report("bare page view, host up", yardstick, yardstick);
  return 0;
}
