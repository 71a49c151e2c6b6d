// What the desk's tests on the test X server share: screenshots under build/screenshots/,
// waiting for a window to show, and a person's pointer, clicks and typing through XTest.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace jv::test {

inline QString screenshotPath(const QString& name) {
  QDir().mkpath(QStringLiteral(JV_BUILD_DIR "/screenshots"));
  return QStringLiteral(JV_BUILD_DIR "/screenshots/") + name;
}

inline bool waitExposed(QWidget& widget) {
  const bool exposed = QTest::qWaitFor(
      [&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); }, 10000);
  QTest::qWait(200);
  return exposed;
}

inline xcb_connection_t* x11Connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Moves the real pointer to a point of the screen.
inline void movePointer(QPoint global) {
  xcb_connection_t* connection = x11Connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(global.x()),
                      int16_t(global.y()), 0);
  xcb_flush(connection);
}

// A left click at a point of the screen.
inline void clickAt(QPoint global) {
  movePointer(global);
  QTest::qWait(50);
  xcb_connection_t* connection = x11Connection();
  xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
}

// The key that gives `keysym` without a modifier; 0 when none does.
inline xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
  xcb_connection_t* connection = x11Connection();
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
      connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)),
      nullptr);
  if (!mapping) return 0;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
  xcb_keycode_t found = 0;
  for (int i = 0; i < count && !found; ++i) {
    if (keysyms[i * mapping->keysyms_per_keycode] == keysym) {
      found = xcb_keycode_t(setup->min_keycode + i);
    }
  }
  std::free(mapping);
  return found;
}

// Presses and releases the key of `keysym` (a lower-case letter's is its character).
inline void pressKey(xcb_keysym_t keysym) {
  xcb_connection_t* connection = x11Connection();
  const xcb_keycode_t key = keycodeOf(keysym);
  xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
  QTest::qWait(20);
}

inline constexpr xcb_keysym_t kReturnKey = 0xff0d;
inline constexpr xcb_keysym_t kTabKey = 0xff09;

// Types lower-case letters, then waits for them to arrive.
inline void typeLetters(const char* letters) {
  for (const char* c = letters; *c; ++c) pressKey(xcb_keysym_t(*c));
  QTest::qWait(100);
}

}  // namespace jv::test
