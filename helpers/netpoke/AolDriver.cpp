/*
 * Finds, starts and closes the AOL client, through operations looked up in the launcher library
 * or, as far as windows allow, through the client's X11 frame. Operations settle the mode first;
 * init() must have loaded the library before a launcher query can answer yes, and free() leaves
 * the mode undecided again. A launch looks up the client's folder, calls the launcher, then asks
 * repeatedly whether the client is online, and closes the frame when it stays offline. Screen
 * names are fetched once and kept.
 */
#include "AolDriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "CRegistryKey.h"
#include "DataRoot.h"
#include "PrivateProfile.h"

namespace jv {
namespace {

constexpr const char* kModeSection = "SYS:Quorly\\netpoke";
constexpr const char* kAolKey = "Software\\America Online\\AOL\\CurrentVersion";
constexpr const char* kFrameClass = "AOL Frame25";
constexpr auto kLookPause = std::chrono::milliseconds(500);
// With 500 ms after each look, a launch waits about 60 s for the client to come online.
constexpr int kOnlineLooks = 120;

// The "Windows folder" of the data root holds win.ini.
std::string winIni() {
  return (dataRoot() / "Windows" / "win.ini").string();
}

}  // namespace

AolDriver::AolDriver(Pause pause) : pause_(std::move(pause)) {}

// A new driver starts in the launcher's mode, so win.ini is first read after free() or a failed
// load. Driving windows has no value of its own: the mode stays undecided and win.ini is read
// again at the next operation.
void AolDriver::decideMode() {
  if (mode_ != kUndecided) return;
  // The default doubles as the mark for "absent", so a stored "-1" counts as absent too.
  if (profileString(winIni(), kModeSection, "Mode", "-1") != "-1") return;  // drive windows
  std::error_code ec;
  std::filesystem::create_directories(dataRoot() / "Windows", ec);
  writeProfileString(winIni(), kModeSection, "Mode", "0");
  mode_ = kLauncherMode;
}

// Looked up anew for each call, so no pointer into the library is kept past free().
template <typename F>
F AolDriver::operation(const char* name) const {
  return launcher_.isLoaded() ? launcher_.function<F>(name) : nullptr;
}

bool AolDriver::launcherSays(const char* name) const {
  auto query = operation<int (*)()>(name);
  return query && query() == 0;
}

bool AolDriver::init() {
  decideMode();
  if (mode_ == kLauncherMode && !launcher_.isLoaded()) {
    launcher_ = Module::load("Launch32");
    if (!launcher_.isLoaded()) {
      // The next operation then decides again from win.ini.
      mode_ = kUndecided;
      return false;
    }
  }
  return true;
}

bool AolDriver::free() {
  decideMode();
  if (mode_ != kLauncherMode || !launcher_.isLoaded()) return false;
  launcher_.unload();
  mode_ = kUndecided;
  return true;
}

bool AolDriver::isRunning() {
  decideMode();
  // Before init() this answers no even when the client's frame is open, since the library is not
  // loaded.
  if (mode_ == kLauncherMode) return launcherSays("AOLIsRunning");
  return frame().has_value();
}

bool AolDriver::isOnline() {
  decideMode();
  return mode_ == kLauncherMode && launcherSays("AOLIsOnline");
}

// "AppPath" of the AOL key; when the key exists without it, "AppPath" of win.ini's "WAOL".
std::optional<std::string> AolDriver::clientFolder() {
  CRegistryKey key;
  if (key.Open(Hive::CurrentUser, kAolKey) != REG_OK) return std::nullopt;
  char path[256] = "";
  uint32_t length = sizeof path;
  // A failed query falls through to win.ini, but an empty path that was read without error counts
  // as found.
  if (key.QueryStringValue(path, "AppPath", &length) == REG_OK) return std::string(path);
  std::string folder = profileString(winIni(), "WAOL", "AppPath", "");
  if (folder.empty()) return std::nullopt;
  return folder;
}

// In the launcher's mode the folder and the result are independent: the folder can be filled while
// the answer is no.
bool AolDriver::isInstalled(std::string& folder) {
  decideMode();
  std::optional<std::string> found = clientFolder();
  folder = found.value_or("");
  if (mode_ == kLauncherMode) return launcherSays("AOLIsInstalledAndRegistered");
  return found.has_value();
}

std::optional<ClientWindow> AolDriver::frame() {
  // `windows_` is null until the first call, so other methods use it only after frame() has
  // returned a window.
  if (!windows_) windows_ = WindowControl::shared();
  for (ClientWindow& window : windows_->clientWindows()) {
    if (window.windowClass == kFrameClass) return std::move(window);
  }
  return std::nullopt;
}

bool AolDriver::launch(const std::string& screenName, const std::string& password) {
  decideMode();
  // In the other mode the text is taken as an index: "3" gives 3, and text without a leading
  // number gives 0.
  if (mode_ != kLauncherMode) return launchIndex(std::atoi(screenName.c_str()), password);
  std::string folder;
  if (!isInstalled(folder)) return false;
  using Launch = int (*)(const char*, int, const char*, const char*, int, int);
  auto start = operation<Launch>("AOLLaunch");
  bool started = start && start(folder.c_str(), 1, screenName.c_str(), password.c_str(), 0, 0) == 0;
  pause_(kLookPause);
  // Done before the start's result is looked at, so a client that is already online is minimised
  // even when this start failed.
  if (std::optional<ClientWindow> window = frame(); window && window->visible && isOnline()) {
    windows_->minimise(window->id);
  }
  if (!started) return false;
  for (int look = 0; look < kOnlineLooks; ++look) {
    if (isOnline()) {
      if (std::optional<ClientWindow> window = frame()) windows_->minimise(window->id);
      return true;
    }
    pause_(kLookPause);
  }
  signOff();
  return false;
}

bool AolDriver::launchIndex(int, const std::string&) {
  decideMode();
  return false;  // by the launcher it is not offered; by windows it cannot be done (see above)
}

bool AolDriver::signOff() {
  decideMode();
  std::optional<ClientWindow> window = frame();
  return window && windows_->close(window->id);
}

void AolDriver::fillScreenNames() {
  decideMode();
  // Init() has to come before the first call: names asked for while the library is not loaded stay
  // empty from then on.
  if (namesFilled_) return;
  namesFilled_ = true;
  names_ = {};
  std::string folder;
  if (mode_ != kLauncherMode || !isInstalled(folder)) return;
  using GetNames = int (*)(const char*, char*, char*, char*, char*, char*, char*);
  if (auto get = operation<GetNames>("AOLGetScreenName")) {
    get(folder.c_str(), names_[0].data(), names_[1].data(), names_[2].data(), names_[3].data(),
        names_[4].data(), names_[5].data());
  }
  // Ends each name at byte 24 at the latest, so reading it as a C string stays within its 25
  // bytes.
  for (auto& name : names_) name.back() = '\0';
}

int AolDriver::numScreenNames() {
  fillScreenNames();
  // The sixth entry is the last used name and does not count.
  return static_cast<int>(std::count_if(names_.begin(), names_.begin() + 5,
                                        [](const auto& name) { return name[0] != '\0'; }));
}

// The index is a slot, not a place among the filled names: with slots 0 and 2 filled the count is
// 2, yet index 1 gives an empty string.
std::string AolDriver::screenName(int index) {
  fillScreenNames();
  return names_[std::clamp(index, 0, 4)].data();
}

std::string AolDriver::lastUsedScreenName() {
  fillScreenNames();
  return names_[5].data();
}

int AolDriver::interactiveScreenNameIndex() {
  decideMode();
  return -1;  // the pick needs the client's sign-on list (see above)
}

}  // namespace jv
