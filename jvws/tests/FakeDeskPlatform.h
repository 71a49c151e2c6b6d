// A desk platform for tests: it records every step the desk asks of it in one log, keeps the
// state those steps change (hidden windows, the web-page handler, the start-list entries) and
// can fail any step with an exception.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DeskPlatform.h"
#include "Palette.h"
#include "WindowControl.h"

namespace jv::test {

using Log = std::vector<std::string>;

// Other programs' windows: the window control answers from a list the test keeps, and hides
// and shows as the real one does (each window remembered once, shown again in hiding order,
// windows that are gone skipped).
class FakeWindowControl final : public WindowControl {
 public:
  // Holds a reference to the caller's log, so that log must outlive this object.
  explicit FakeWindowControl(Log& log) : log_(log) {}

  // A window of another program; its id.
  WindowId Open(const std::string& title, bool visible = true, const std::string& windowClass = "",
                bool taskbar = false) {
    ClientWindow window;
    // Ids count up from 0x100 and are not reused: the first window gets 256, the next 257. An id
    // kept after Close therefore finds nothing instead of a newer window.
    window.id = nextId_++;
    // Every window carries the same pid, so tests tell them apart by id, title or class.
    window.pid = 4242;
    window.title = title;
    window.windowClass = windowClass;
    window.visible = visible;
    window.taskbar = taskbar;
    windows_.push_back(window);
    return window.id;
  }
  // The id stays in the hidden list if the window was hidden; showHidden skips it later because
  // Find no longer knows it.
  void Close(WindowId id) {
    std::erase_if(windows_, [&](const ClientWindow& w) { return w.id == id; });
  }
  // The id must be that of an open window, since the result of Find is used unchecked. Unlike hide
  // and show, this leaves the log and the hidden list alone, as if the program had changed its own
  // window.
  void SetVisible(WindowId id, bool visible) { Find(id)->visible = visible; }
  // The window's own picture, whatever size is asked.
  void SetIcon(WindowId id, WindowIcon icon) { icons_[id] = std::move(icon); }
  bool IsVisible(WindowId id) { return Find(id)->visible; }
  void SetAvailable(bool available) { available_ = available; }
  void SetWindowManagerRunning(bool running) { windowManagerRunning_ = running; }

  bool available() const override { return available_; }
  // Needs both flags; as the second starts false, a test must call SetWindowManagerRunning(true)
  // to get a yes.
  bool windowManagerRunning() override { return available_ && windowManagerRunning_; }
  std::vector<ClientWindow> clientWindows() override { return windows_; }
  // The size asked for is ignored, and a window that was given no icon yields an empty one.
  WindowIcon icon(WindowId id, int) override {
    const auto found = icons_.find(id);
    return found == icons_.end() ? WindowIcon() : found->second;
  }
  // An unknown id returns false and leaves no log line. Hiding the same window twice logs twice
  // but keeps one entry, at its first place in the order.
  bool hide(WindowId id) override {
    ClientWindow* window = Find(id);
    if (!window) return false;
    log_.push_back("hide " + window->title);
    window->visible = false;
    if (std::find(hidden_.begin(), hidden_.end(), id) == hidden_.end()) hidden_.push_back(id);
    return true;
  }
  void showHidden() override {
    // The list is emptied before the loop, so a second call shows nothing. After hiding A and B
    // and closing A, this logs only "show B".
    for (WindowId id : std::exchange(hidden_, {})) {
      if (ClientWindow* window = Find(id)) {
        log_.push_back("show " + window->title);
        window->visible = true;
      }
    }
  }
  std::vector<WindowId> hiddenWindows() const override { return hidden_; }
  bool show(WindowId id) override {
    ClientWindow* window = Find(id);
    if (!window) return false;
    log_.push_back("show " + window->title);
    window->visible = true;
    // Taken off the list so that a later showHidden doesn't show and log this window again.
    std::erase(hidden_, id);
    return true;
  }
  // From here on the requests are refused without a log line or any change of state.
  bool activate(WindowId) override { return false; }
  bool minimise(WindowId) override { return false; }
  bool close(WindowId) override { return false; }
  bool grabKeys(const std::vector<KeyChord>&) override { return false; }
  void releaseKeys() override {}

 private:
  // The pointer goes into the vector, so it must not be kept across Open or Close, which may move
  // the elements.
  ClientWindow* Find(WindowId id) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [&](const ClientWindow& w) { return w.id == id; });
    return it == windows_.end() ? nullptr : &*it;
  }

  Log& log_;
  bool available_ = true;
  bool windowManagerRunning_ = false;
  WindowId nextId_ = 0x100;
  std::vector<ClientWindow> windows_;
  std::map<WindowId, WindowIcon> icons_;
  std::vector<WindowId> hidden_;
};

class FakeDeskPlatform final : public DeskPlatform {
 public:
  // Steps by the names they log under.
  static constexpr const char* kBackground = "background Joyvale";
  // These names must equal, letter for letter, the text that Library::Call builds from "call ",
  // the library and the entry. A failingStep that differs in one character would never match, and
  // the step would simply succeed.
  static constexpr const char* kRegisterShell = "call jbrshelp.dll JoyBrowserShellRegister";
  static constexpr const char* kUnregisterShell = "call jbrshelp.dll JoyBrowserShellUnregister";
  static constexpr const char* kRegistryFixerOn = "RunOnce on";
  static constexpr const char* kRegistryFixerOff = "RunOnce off";
  static constexpr const char* kSiteUser = "site user cleared";
  static constexpr const char* kDde = "dde jvis Joyvale";
  static constexpr const char* kRunServicesOn = "RunServices on";
  static constexpr const char* kPalette = "palette";
  static constexpr const char* kMainWindow = "main window Joyvale";

  FakeDeskPlatform() {
    // Each entry point answers 1 unless a test changes it. Erasing an entry makes Call return
    // nullopt; erasing the whole library makes LoadHelperLibrary return null.
    for (const char* entry : {"JoyBrowserShellRegister", "JoyBrowserShellUnregister",
                              "JVSupressAutoRun", "JVResetAutoRun"}) {
      libraries["jbrshelp.dll"][entry] = 1;
    }
  }

  Log log;
  // Writes into the platform's own log, so hiding and showing windows can be checked in order
  // against the other steps.
  FakeWindowControl windows{log};

  // What the fake answers and does.
  bool claimAnswer = true;
  std::map<std::string, std::map<std::string, int>> libraries;  // entry points and their results
  std::optional<PaletteEntry> palette = PaletteEntry{12, 34, 56, 0};  // entry 10; none: no palette
  ScreenSize screen = {1280, 1024};
  std::string programPath;
  std::function<void()> onPause;       // after each pause
  std::function<void()> onMainWindow;  // after the main window is made
  // The step (by its log name) that throws `failure` instead of acting.
  std::string failingStep;
  // Runs after the step is logged. If it throws, the step's effect is skipped; if it returns, the
  // step carries on as usual.
  std::function<void()> failure;

  // The state the steps change.
  bool shellRegistered = false;
  bool registryFixerSet = false;
  bool runServicesSet = false;

  // Writes to the log directly, as ShowWarning and Pause do, so failingStep has no effect on these
  // three.
  bool ClaimProductWindow(const std::string& title) override {
    log.push_back("claim " + title);
    return claimAnswer;
  }
  void ShowWarning(const std::string& text) override { log.push_back("warning " + text); }
  WindowControl& Windows() override { return windows; }
  // Doesn't wait: a pause of 250 ms logs "pause 250" and returns at once. onPause lets a test
  // change the windows or other state as if time had passed.
  void Pause(std::chrono::milliseconds time) override {
    log.push_back("pause " + std::to_string(time.count()));
    if (onPause) onPause();
  }
  void CreateBackgroundWindow(const std::string& title) override { Step("background " + title); }
  void DestroyBackgroundWindow() override { Step("background gone"); }
  void DestroyMainWindow() override {}
  void CreateMainWindow(const std::string& title) override {
    // A failure thrown here leaves onMainWindow uncalled.
    Step("main window " + title);
    if (onMainWindow) onMainWindow();
  }
  std::unique_ptr<HelperLibrary> LoadHelperLibrary(const std::string& name) override {
    auto it = libraries.find(name);
    // Loading is not logged, whether or not the library is found; only calls into it are.
    if (it == libraries.end()) return nullptr;
    // The library refers to the map held in libraries, so that entry must not be erased while the
    // returned object lives.
    return std::make_unique<Library>(*this, name, it->second);
  }
  void SetRegistryFixerEntry(bool set) override {
    Step(set ? kRegistryFixerOn : kRegistryFixerOff);
    // Set only after Step returns, so a step that throws keeps the old value.
    registryFixerSet = set;
  }
  void SetRunServicesEntry(bool set) override {
    Step(set ? kRunServicesOn : "RunServices off");
    runServicesSet = set;
  }
  void ClearSiteDatabaseUser() override { Step(kSiteUser); }
  void StartDdeServer(const std::vector<std::string>& services) override {
    // The services are joined in the order given: "jvis" then "Joyvale" logs "dde jvis Joyvale",
    // the text of kDde.
    std::string line = "dde";
    for (const std::string& service : services) line += " " + service;
    Step(line);
  }
  void HangUpDialUp() override { Step("hang up"); }
  std::unique_ptr<Palette> MakeDeskPalette() override {
    Step(kPalette);
    // The step is logged even when the answer is no palette. Otherwise only entry 10 is filled in,
    // and that is the one a test can recognise.
    if (!palette) return nullptr;
    PaletteEntries entries{};
    entries[10] = *palette;
    auto made = std::make_unique<Palette>();
    made->Create(entries);
    return made;
  }
  ScreenSize PrimaryScreenSize() override { return screen; }
  std::string ProgramPath() override { return programPath; }

 private:
  class Library final : public HelperLibrary {
   public:
    Library(FakeDeskPlatform& platform, std::string name, const std::map<std::string, int>& entries)
        : platform_(platform), name_(std::move(name)), entries_(entries) {}
    std::optional<int> Call(const std::string& entry) override {
      auto it = entries_.find(entry);
      // A missing entry point returns before Step, so it neither logs nor fails.
      if (it == entries_.end()) return std::nullopt;
      platform_.Step("call " + name_ + " " + entry);
      // The flag follows the call itself, not its result: an entry set to answer 0 still changes
      // it. A failure thrown by Step leaves it as it was.
      if (entry == "JoyBrowserShellRegister") platform_.shellRegistered = true;
      if (entry == "JoyBrowserShellUnregister") platform_.shellRegistered = false;
      return it->second;
    }

   private:
    FakeDeskPlatform& platform_;
    std::string name_;
    const std::map<std::string, int>& entries_;
  };

  // Logs first, so a failing step is still the last line in the log when its exception leaves.
  void Step(const std::string& name) {
    log.push_back(name);
    if (name == failingStep && failure) failure();
  }
};

}  // namespace jv::test
