/*
 * Prints the reason given by the first object built in the process; later ones stay silent,
 * whatever their reason.
 */
#include "NullWindowControl.h"

#include <cstdio>
#include <mutex>

namespace jv {

NullWindowControl::NullWindowControl(const std::string& reason) {
  static std::once_flag told;
  std::call_once(told, [&reason] {
    std::fprintf(stderr, "joyvale: no X11 window control (%s): other windows stay as they are\n",
                 reason.c_str());
  });
}

}  // namespace jv
