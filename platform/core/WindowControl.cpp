#include "WindowControl.h"

#include <cstdlib>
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

}  // namespace jv
