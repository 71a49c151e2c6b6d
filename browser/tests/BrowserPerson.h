// A person at the test X server's keyboard and pointer (XTest), on a connection of the test's
// own: clicks, keys with modifiers held, and typed text.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QPoint>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>

#include "WindowControl.h"
#include "X11TestSupport.h"

namespace jv {

// Keysyms of the modifier keys.
inline constexpr uint32_t kShiftKey = 0xFFE1, kControlKey = 0xFFE3, kAltKey = 0xFFE9;

class Person {
 public:
  void click(QPoint at, uint8_t button = 1) {
    fake(XCB_MOTION_NOTIFY, 0, at);
    fake(XCB_BUTTON_PRESS, button);
    fake(XCB_BUTTON_RELEASE, button);
  }
  // A key, with the modifier keys given held around it.
  void key(uint32_t keysym, std::initializer_list<uint32_t> held = {}) {
    const auto [code, shifted] = keyOf(keysym);
    for (uint32_t modifier : held) fake(XCB_KEY_PRESS, keyOf(modifier).first);
    if (shifted) fake(XCB_KEY_PRESS, keyOf(kShiftKey).first);
    fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_RELEASE, code);
    if (shifted) fake(XCB_KEY_RELEASE, keyOf(kShiftKey).first);
    for (uint32_t modifier : held) fake(XCB_KEY_RELEASE, keyOf(modifier).first);
  }
  // A key with Control held, or alone.
  void type(uint32_t keysym, bool control) {
    if (control)
      key(keysym, {kControlKey});
    else
      key(keysym);
  }
  // Printable ASCII, each character its own key.
  void typeText(const std::string& text) {
    for (char c : text) key(uint32_t(uint8_t(c)));
  }
  // The top-left corner of a window's inside on the screen.
  QPoint origin(WindowId window) {
    xcb_connection_t* c = display_.connection();
    auto* reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window), display_.root(), 0, 0), nullptr);
    QPoint at = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    std::free(reply);
    return at;
  }

 private:
  // The key that makes `keysym`, and whether Shift is needed for it.
  std::pair<xcb_keycode_t, bool> keyOf(uint32_t keysym) {
    xcb_connection_t* c = display_.connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    auto* mapping = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    std::pair<xcb_keycode_t, bool> found{0, false};
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    for (int level = 0; level < 2 && !found.first; ++level) {
      for (int i = 0; i < count && !found.first; ++i) {
        if (symbols[i * mapping->keysyms_per_keycode + level] == keysym)
          found = {xcb_keycode_t(setup->min_keycode + i), level == 1};
      }
    }
    std::free(mapping);
    return found;
  }
  void fake(uint8_t type, uint8_t detail, QPoint at = {}) {
    xcb_test_fake_input(display_.connection(), type, detail, XCB_CURRENT_TIME,
                        type == XCB_MOTION_NOTIFY ? display_.root() : XCB_NONE, int16_t(at.x()),
                        int16_t(at.y()), 0);
    xcb_flush(display_.connection());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  test::Observer display_;
};

}  // namespace jv
