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
#include <initializer_list>
#include <vector>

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

// A point of a widget on the screen, from where its window placed itself: a window's platform
// position may lag behind a move made just before it showed, and a click there would miss.
inline QPoint ScreenPoint(const QWidget* widget, QPoint point) {
  return widget->window()->pos() + widget->mapTo(widget->window(), point);
}

// Moves the real pointer to a point of the screen.
inline void movePointer(QPoint global) {
  xcb_connection_t* connection = x11Connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(global.x()),
                      int16_t(global.y()), 0);
  xcb_flush(connection);
}

// Presses or releases the left button where the pointer is.
inline void pressLeftButton(bool down) {
  xcb_connection_t* connection = x11Connection();
  xcb_test_fake_input(connection, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME,
                      XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
}

// A left click at a point of the screen.
inline void clickAt(QPoint global) {
  movePointer(global);
  QTest::qWait(50);
  pressLeftButton(true);
  pressLeftButton(false);
}

// Clicks `button` until its window hides, a few times at most: the test server may drop a click
// made while a new window still settles, and a question left open would hang its event loop.
// Answers whether the window hid.
inline bool clickUntilHidden(const QWidget* button) {
  const QWidget* window = button->window();
  for (int n = 0; n < 4 && window->isVisible(); ++n) {
    clickAt(ScreenPoint(button, button->rect().center()));
    (void)QTest::qWaitFor([window] { return !window->isVisible(); }, 1500);
  }
  return !window->isVisible();
}

// A stroke with the left button held, from the first point through the others.
inline void dragAlong(std::initializer_list<QPoint> points) {
  movePointer(*points.begin());
  QTest::qWait(50);
  pressLeftButton(true);
  QTest::qWait(50);
  for (QPoint point : points) {
    movePointer(point);
    QTest::qWait(30);
  }
  pressLeftButton(false);
  QTest::qWait(50);
}

// The server's keyboard map: the keysyms of each key from the first keycode on.
struct KeyboardMap {
  xcb_keycode_t firstKeycode = 0;
  int keyCount = 0;
  int keysymsPerKey = 0;
  std::vector<xcb_keysym_t> keysyms;

  xcb_keysym_t keysym(int key, int column) const { return keysyms[key * keysymsPerKey + column]; }
};

inline KeyboardMap keyboardMap() {
  xcb_connection_t* connection = x11Connection();
  const xcb_setup_t* setup = xcb_get_setup(connection);
  KeyboardMap map;
  map.firstKeycode = setup->min_keycode;
  map.keyCount = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
      connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(map.keyCount)),
      nullptr);
  if (!mapping) return KeyboardMap{};
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
  map.keysymsPerKey = mapping->keysyms_per_keycode;
  map.keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping));
  std::free(mapping);
  if (map.keysyms.size() < size_t(map.keyCount) * size_t(map.keysymsPerKey)) return KeyboardMap{};
  return map;
}

// The key that gives `keysym` without a modifier; 0 when none does.
inline xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
  const KeyboardMap map = keyboardMap();
  for (int i = 0; i < map.keyCount; ++i) {
    if (map.keysym(i, 0) == keysym) return xcb_keycode_t(map.firstKeycode + i);
  }
  return 0;
}

// Presses and releases a key, with Shift held when asked.
inline void pressKeycode(xcb_keycode_t key, bool shift = false) {
  constexpr xcb_keysym_t kShiftKey = 0xffe1;
  xcb_connection_t* connection = x11Connection();
  const xcb_keycode_t shiftKey = shift ? keycodeOf(kShiftKey) : 0;
  if (shiftKey) {
    xcb_test_fake_input(connection, XCB_KEY_PRESS, shiftKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  if (shiftKey) {
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, shiftKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  xcb_flush(connection);
  QTest::qWait(20);
}

// Presses and releases the key of `keysym` (a lower-case letter's is its character).
inline void pressKey(xcb_keysym_t keysym) {
  pressKeycode(keycodeOf(keysym));
}

inline constexpr xcb_keysym_t kReturnKey = 0xff0d;
inline constexpr xcb_keysym_t kTabKey = 0xff09;

// A key with no keysym, lent to a character that no key gives; 0 when none is free.
inline xcb_keycode_t lendKey(xcb_keysym_t keysym) {
  const KeyboardMap map = keyboardMap();
  xcb_keycode_t spare = 0;
  for (int i = map.keyCount - 1; i >= 0 && !spare; --i) {
    bool empty = true;
    for (int k = 0; k < map.keysymsPerKey; ++k) empty = empty && map.keysym(i, k) == 0;
    if (empty) spare = xcb_keycode_t(map.firstKeycode + i);
  }
  if (!spare) return 0;
  xcb_connection_t* connection = x11Connection();
  xcb_change_keyboard_mapping(connection, 1, spare, 1, &keysym);
  xcb_flush(connection);
  QTest::qWait(200);  // the application reads the new keyboard map
  return spare;
}

// Types a text key by key as a person does: a line feed is Return, a tab Tab, a capital its
// small letter with Shift, and a character that no key gives unshifted is lent a free key.
inline void typeText(const QString& text) {
  for (QChar ch : text) {
    const bool capital = ch.isUpper();
    const QChar small = ch.toLower();
    const xcb_keysym_t keysym = ch == u'\n'   ? kReturnKey
                                : ch == u'\t' ? kTabKey
                                              : xcb_keysym_t(small.unicode());
    xcb_keycode_t key = keycodeOf(keysym);
    if (!key) key = lendKey(keysym);
    pressKeycode(key, capital);
  }
  QTest::qWait(100);
}

// Types lower-case letters, then waits for them to arrive.
inline void typeLetters(const char* letters) {
  for (const char* c = letters; *c; ++c) pressKey(xcb_keysym_t(*c));
  QTest::qWait(100);
}

}  // namespace jv::test
