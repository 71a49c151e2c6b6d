#include "X11KeyGrabs.h"

#include <cstdlib>
#include <memory>

namespace jv {
namespace {

// Caps Lock and Num Lock (Mod2 on every common layout) must not defeat a grab, so each chord
// is grabbed with every combination of them.
constexpr uint16_t kLockCombinations[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                          XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

}  // namespace

bool X11KeyGrabs::grab(const std::vector<KeyChord>& chords) {
  bool all = true;
  for (const KeyChord& chord : chords) {
    std::vector<xcb_keycode_t> keys = keycodesOf(chord.keysym);
    all = all && !keys.empty();
    for (xcb_keycode_t key : keys) {
      for (uint16_t locks : kLockCombinations) {
        uint16_t modifiers = chord.modifiers | locks;
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 0, root_, modifiers, key,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
          all = false;  // BadAccess: another client holds this combination
          std::free(error);
        } else {
          held_.push_back({key, modifiers});
        }
      }
    }
  }
  return all;
}

void X11KeyGrabs::releaseAll() {
  for (const Held& held : held_) xcb_ungrab_key(connection_, held.key, root_, held.modifiers);
  held_.clear();
  // A round trip, so the keys are free for others when this returns.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

std::vector<xcb_keycode_t> X11KeyGrabs::keycodesOf(uint32_t keysym) const {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  uint8_t count = setup->max_keycode - setup->min_keycode + 1;
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
      xcb_get_keyboard_mapping_reply(
          connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr),
      &std::free);
  std::vector<xcb_keycode_t> keys;
  if (!mapping) return keys;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int perKey = mapping->keysyms_per_keycode;
  for (int i = 0; i < count; ++i) {
    for (int column = 0; column < perKey; ++column) {
      if (symbols[i * perKey + column] == keysym) {
        keys.push_back(static_cast<xcb_keycode_t>(setup->min_keycode + i));
        break;
      }
    }
  }
  return keys;
}

}  // namespace jv
