/*
 * Picks the X11 or the null control from the environment and a connection attempt, and shares one
 * instance in the process. It also keeps the listeners and delivers reports to them under one
 * lock.
 */
#include "WindowControl.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "NullWindowControl.h"
#include "X11WindowControl.h"

namespace jv {
namespace {

std::string_view env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Why there is no X11 display to control, or empty when there is one.
std::string whyNoX11() {
  std::string_view platform = env("QT_QPA_PLATFORM");
  if (!platform.empty() && !platform.starts_with("xcb")) {
    return "Qt runs on the " + std::string(platform) + " platform";
  }
  // Tested before DISPLAY, which a Wayland session may set as well for its X11 programs.
  if (!env("WAYLAND_DISPLAY").empty() || env("XDG_SESSION_TYPE") == "wayland") {
    return "Wayland session";
  }
  if (env("DISPLAY").empty()) return "no DISPLAY";
  return {};
}

}  // namespace

std::unique_ptr<WindowControl> WindowControl::create() {
  std::string why = whyNoX11();
  if (why.empty()) {
    if (std::unique_ptr<WindowControl> x11 = X11WindowControl::connect(why)) return x11;
  }
  return std::make_unique<NullWindowControl>(why);
}

std::shared_ptr<WindowControl> WindowControl::shared() {
  static std::mutex mutex;
  // Weak, so the control ends with its last holder and a later call makes a new one. The lock
  // covers create(), so two threads cannot each make one.
  static std::weak_ptr<WindowControl> current;
  std::lock_guard<std::mutex> hold(mutex);
  std::shared_ptr<WindowControl> control = current.lock();
  if (!control) {
    control = create();
    current = control;
  }
  return control;
}

WindowControl::ListenerId WindowControl::addListener(Listener listener) {
  std::lock_guard<std::recursive_mutex> hold(listenersMutex_);
  ListenerId id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void WindowControl::removeListener(ListenerId id) {
  std::lock_guard<std::recursive_mutex> hold(listenersMutex_);
  listeners_.erase(id);
}

void WindowControl::report(const WindowEvent& event) {
  std::lock_guard<std::recursive_mutex> hold(listenersMutex_);
  // The ids are copied because a listener may change the map during the loop; one added meanwhile
  // hears only later reports.
  std::vector<ListenerId> ids;
  for (const auto& [id, listener] : listeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    // A listener removed by one called before it is passed over.
    auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    // A copy, so a listener that removes itself does not destroy the function it is running in.
    Listener listener = it->second;
    if (listener) listener(event);
  }
}

}  // namespace jv
