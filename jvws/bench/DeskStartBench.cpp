// The desk program's start and a child's way in, on the X server of $DISPLAY, held to two
// processor cores: for families of 4 and 40 children with 15 and 150 desk items, the
// program's own milestones (logging category "joyvale.desk.timing") give the time from its
// start to the start-up picture, from the picture's end (a click) to the selection screen
// painted, from a child's tile clicked to the desk painted (no greeting), and the peak
// resident memory at the selection screen. Each case runs three times; the table shows the
// median, with the targets beside it.
//
//   jvws_desk_start_bench <install folder>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CKid.h"
#include "CShellLinkObject.h"
#include "DeskStrings.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SettingsFolders.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 3;
constexpr int kPatienceMs = 30000;

long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Keeps this process, and so the program it starts, on its first two allowed cores.
void UseTwoCores() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &two);
      ++taken;
    }
  }
  sched_setaffinity(0, sizeof two, &two);
}

// A data root with the four themes, `children` children without greeting or password, and
// `items` desk items, two programs for one site.
void MakeFamily(const fs::path& root, const fs::path& install, int children, int items) {
  fs::remove_all(root);
  fs::create_directories(root);
  fs::create_directory_symlink(install, root / "JVC");
  jv::WriteSettingDword(jv::DeskString(jv::IDS_DESKS_SECTION), jv::DeskString(jv::IDS_NUM_DESKS),
                        4);
  const char* themes[] = {"decor11.dll", "decor12.dll", "decor15.dll", "decor16.dll"};
  for (int n = 0; n < 4; ++n) {
    jv::RegistryStore::forDataRoot().setString(
        jv::Hive::LocalMachine,
        "Software\\Quorly\\Joyvale\\" + jv::DeskString(jv::IDS_DESKS_SECTION),
        jv::DeskString(jv::IDS_DESK) + std::to_string(n + 1), themes[n]);
  }
  fs::create_directories(jv::GetChildrenFolder());
  for (int n = 0; n < children; ++n) {
    CKid kid(nullptr);
    kid.m_firstName = "Enfant " + std::to_string(n + 1);
    kid.m_standardWelcome = 0;  // and no greeting file
    kid.Save();
  }
  const fs::path base = jv::GetBaseListFolder();
  fs::create_directories(base);
  for (int n = 0; n < items; ++n) {
    const std::string name = "Raccourci vers Élément " + std::to_string(n);
    if (n % 3 == 2) {
      std::ofstream(base / (name + ".url"))
          << "[InternetShortcut]\r\nURL=http://site" << n
          << ".example/\r\n[SiteSettings]\r\nOrder=" << n << "\r\n";
    } else {
      jv::CShellLinkObject::CreateShortcut("/usr/bin/true", (base / (name + ".Encre")).string(),
                                           "Raccourci vers ");
      std::ofstream(base / (name + ".ini")) << "[Joyvale]\nTitleOnJoyvale=Élément " << n
                                            << "\nFullPath=/usr/bin/true\nOrder=" << n << "\n";
    }
  }
}

// A left click through XTest.
class Pointer {
 public:
  Pointer() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~Pointer() { xcb_disconnect(connection_); }
  bool Works() const { return !xcb_connection_has_error(connection_); }
  int Width() const { return Screen()->width_in_pixels; }
  int Height() const { return Screen()->height_in_pixels; }
  void Click(int x, int y) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Screen()->root,
                        int16_t(x), int16_t(y), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }

 private:
  xcb_screen_t* Screen() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data; }
  xcb_connection_t* connection_;
};

// The program's milestone lines, read from its standard error.
class Milestones {
 public:
  explicit Milestones(int fd) : fd_(fd) {}
  // The time and peak memory of `name`, once the program logs it.
  std::optional<std::pair<long long, long>> Await(const std::string& name,
                                                  int patienceMs = kPatienceMs) {
    const long long end = NowMs() + patienceMs;
    while (NowMs() < end) {
      if (auto found = seen_.find(name); found != seen_.end()) return found->second;
      pollfd ready = {fd_, POLLIN, 0};
      if (poll(&ready, 1, 100) != 1) continue;
      char buffer[4096];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) return std::nullopt;
      pending_.append(buffer, size_t(got));
      for (size_t eol; (eol = pending_.find('\n')) != std::string::npos;) {
        Parse(pending_.substr(0, eol));
        pending_.erase(0, eol + 1);
      }
    }
    return std::nullopt;
  }

 private:
  void Parse(const std::string& line) {
    static const std::string kPrefix = "joyvale.desk.timing: ";
    const size_t at = line.find(kPrefix);
    if (at == std::string::npos) return;
    char name[64] = {};
    long long ms = 0;
    long kib = 0;
    if (std::sscanf(line.c_str() + at + kPrefix.size(), "%63s %lld ms %ld KiB", name, &ms, &kib) ==
            3 &&
        !seen_.count(name)) {
      seen_[name] = {ms, kib};
    }
  }

  int fd_;
  std::string pending_;
  std::map<std::string, std::pair<long long, long>> seen_;
};

struct Result {
  double toSplash = 0;
  double toSelection = 0;
  double toDesk = 0;
  double peakMiB = 0;
};

// One start of the program: the picture clicked away as soon as it shows, the first child's
// tile (the second of the top row, beside the guest) clicked once the screen is painted.
std::optional<Result> RunOnce(const fs::path& program, Pointer& pointer) {
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  const long long start = NowMs();
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(err[1]);
  if (spawned != 0) {
    close(err[0]);
    return std::nullopt;
  }
  Milestones log(err[0]);
  std::optional<Result> result;
  if (auto splash = log.Await("splash-shown")) {
    pointer.Click(pointer.Width() / 2, pointer.Height() / 2);
    auto ended = log.Await("splash-ended");
    auto selection = ended ? log.Await("selection-painted") : std::nullopt;
    if (selection) {
      // At scale s the picture is centred; the tile sits at (569, 214) of the design.
      const int scale = std::max(1, std::min(pointer.Width() / 640, pointer.Height() / 480));
      const int left = (pointer.Width() - 640 * scale) / 2;
      const int top = (pointer.Height() - 480 * scale) / 2;
      // Clicks made while the screen still settles may be dropped: the child clicks again.
      std::optional<std::pair<long long, long>> chosen;
      for (int tries = 0; tries < 40 && !chosen; ++tries) {
        pointer.Click(left + 444 * scale, top + 214 * scale);
        chosen = log.Await("child-chosen", 500);
      }
      auto desk = chosen ? log.Await("desk-painted") : std::nullopt;
      if (desk) {
        result = Result{double(splash->first - start), double(selection->first - ended->first),
                        double(desk->first - chosen->first), selection->second / 1024.0};
      }
    }
  }
  kill(pid, SIGTERM);
  const long long end = NowMs() + 10000;
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (NowMs() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    usleep(20000);
  }
  close(err[0]);
  return result;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <install folder>\n", argv[0]);
    return 2;
  }
  const fs::path install = fs::absolute(argv[1]);
  Pointer pointer;
  if (!pointer.Works()) {
    std::fprintf(stderr, "desk start bench: no X server\n");
    return 1;
  }
  std::string pattern = (fs::temp_directory_path() / "jvdeskbench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path root = fs::path(pattern) / "root";
  setenv("JOYVALE_ROOT", root.c_str(), 1);
  setenv("QT_LOGGING_RULES", "joyvale.desk.timing.debug=true", 1);
  setenv("QT_MESSAGE_PATTERN", "%{category}: %{message}", 1);
  UseTwoCores();

  std::printf(
      "Desk start on %dx%d, 2 cores, median of %d (targets: picture 1000 ms, selection "
      "500 ms, desk 1000 ms, 150 MiB)\n",
      pointer.Width(), pointer.Height(), kRuns);
  std::printf("%-24s %12s %14s %10s %12s\n", "family", "picture ms", "selection ms", "desk ms",
              "peak MiB");
  int failures = 0;
  for (int children : {4, 40}) {
    for (int items : {15, 150}) {
      MakeFamily(root, install, children, items);
      std::vector<double> splash, selection, desk, peak;
      for (int run = 0; run < kRuns; ++run) {
        if (auto result = RunOnce(root / "JVC" / "Joyvale", pointer)) {
          splash.push_back(result->toSplash);
          selection.push_back(result->toSelection);
          desk.push_back(result->toDesk);
          peak.push_back(result->peakMiB);
        }
      }
      const std::string family =
          std::to_string(children) + " children, " + std::to_string(items) + " items";
      if (splash.empty()) {
        std::printf("%-24s %12s\n", family.c_str(), "no run ended");
        ++failures;
        continue;
      }
      std::printf("%-24s %12.0f %14.0f %10.0f %12.1f\n", family.c_str(), Median(splash),
                  Median(selection), Median(desk), Median(peak));
    }
  }
  fs::remove_all(pattern);
  return failures == 0 ? 0 : 1;
}
