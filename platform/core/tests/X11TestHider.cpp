// Hides one window through the window control and dies as soon as it is minimised, as a desk
// that crashes while other windows are hidden.
//
//   jvplatform_x11_hider <window id in hexadecimal>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "WindowControl.h"

namespace {

bool minimised(jv::WindowControl& control, jv::WindowId window) {
  for (const jv::ClientWindow& candidate : control.clientWindows()) {
    if (candidate.id == window) return candidate.minimised;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  jv::WindowId window = std::strtoul(argv[1], nullptr, 16);
  std::unique_ptr<jv::WindowControl> control = jv::WindowControl::create();
  if (!control->available() || !control->hide(window)) return 1;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!minimised(*control, window)) {
    if (std::chrono::steady_clock::now() > end) return 3;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::raise(SIGKILL);
}
