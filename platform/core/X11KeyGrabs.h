// Passive grabs of key chords on the root window: a grabbed chord reaches no other client.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "WindowControl.h"

namespace jv {

class X11KeyGrabs {
 public:
  X11KeyGrabs(xcb_connection_t* connection, xcb_window_t root)
      : connection_(connection), root_(root) {}

  // Grabs every key that makes each chord; false when a chord has no key or another client
  // holds one of its grabs. What was grabbed stays held.
  bool grab(const std::vector<KeyChord>& chords);
  void releaseAll();

 private:
  std::vector<xcb_keycode_t> keycodesOf(uint32_t keysym) const;

  struct Held {
    xcb_keycode_t key;
    uint16_t modifiers;
  };
  xcb_connection_t* connection_;
  xcb_window_t root_;
  std::vector<Held> held_;
};

}  // namespace jv
