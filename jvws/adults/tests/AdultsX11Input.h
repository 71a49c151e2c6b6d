// What the adults' section's tests on the test X server type and capture besides X11Input.h:
// keys held down or let go, the adults' hot key, and screenshots of the whole screen.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <utility>

#include "X11Input.h"

namespace jv::test {

inline constexpr xcb_keysym_t kShiftKey = 0xffe1;
inline constexpr xcb_keysym_t kControlKey = 0xffe3;

inline void SendKey(xcb_keysym_t keysym, bool down) {
  xcb_connection_t* connection = x11Connection();
  xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycodeOf(keysym),
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
  QTest::qWait(20);
}

// The hot key, Ctrl+Shift+A, sent whole: a gate that runs modally as soon as it arrives
// cannot hold the rest back.
inline void PressAdultHotKey() {
  xcb_connection_t* connection = x11Connection();
  for (auto [keysym, type] : {std::pair{kControlKey, XCB_KEY_PRESS},
                              {kShiftKey, XCB_KEY_PRESS},
                              {xcb_keysym_t('a'), XCB_KEY_PRESS},
                              {xcb_keysym_t('a'), XCB_KEY_RELEASE},
                              {kShiftKey, XCB_KEY_RELEASE},
                              {kControlKey, XCB_KEY_RELEASE}}) {
    xcb_test_fake_input(connection, uint8_t(type), keycodeOf(keysym), XCB_CURRENT_TIME, XCB_NONE, 0,
                        0, 0);
  }
  xcb_flush(connection);
}

// The whole screen, once it has painted, saved under build/screenshots/.
inline QImage Shot(const QString& name) {
  QTest::qWait(300);
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  shot.save(screenshotPath(name));
  return shot;
}

}  // namespace jv::test
