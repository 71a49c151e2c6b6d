// The children's screens of the real desk program as the tests on the test X server see them:
// at 1280 × 1024 they are drawn at scale 2 from (0, 32). Places of the first theme's desk, the
// colours that tell the selection screen and that desk, the start-up animation clicked away,
// and the desk's picture boxes (Stop's questions) answered with the pointer.
#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QTest>
#include <optional>

#include "DeskProgramX11.h"
#include "X11Input.h"

namespace jv::test {

constexpr QPoint OnScreen(int x, int y) {
  return QPoint(2 * x, 32 + 2 * y);
}

// The first theme's desk with two items: the middle shelf's two tiles (the first item, then
// the second) and the Stop button; the buttons of the leaving boxes in the box's design.
inline constexpr QPoint kFirstTile = OnScreen(207, 279);
inline constexpr QPoint kSecondTile = OnScreen(431, 279);
inline constexpr QPoint kStopButton = OnScreen(40, 455);
inline constexpr QPoint kOkButton(256, 132);
inline constexpr QPoint kLeaveButton(300, 132);

inline QImage Screen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The selection screen's sky is light blue.
inline bool SelectionShows(const QImage& shot) {
  const QColor sky(shot.pixel(40, 72));
  return sky.blue() > 200 && sky.red() < 200;
}

// The first theme's desk is a night sky.
inline bool DeskShows(const QImage& shot) {
  const QColor sky(shot.pixel(640, 100));
  return sky.lightness() < 80 && sky.blue() > sky.red() + 10;
}

// The start-up animation goes on a click: clicks until the selection screen shows.
inline bool PassTheStartUpAnimation() {
  return Eventually([] {
    clickAt(QPoint(640, 512));
    QTest::qWait(300);
    return SelectionShows(Screen());
  });
}

// The picture box that the desk program `pid` shows over its window `desk`, once it is up;
// 0 when none comes.
inline xcb_window_t AwaitBox(Observer& observer, pid_t pid, xcb_window_t desk) {
  xcb_window_t box = 0;
  Eventually([&] {
    for (xcb_window_t window : observer.WindowsOf(pid)) {
      if (window != desk && observer.Viewable(window)) box = window;
    }
    return box != 0;
  });
  return box;
}

// Presses the button of a picture box at its design point; false when the box is gone.
inline bool PressBoxButton(Observer& observer, xcb_window_t box, QPoint design) {
  const std::optional<Observer::Area> area = observer.AreaOf(box);
  if (!area) return false;
  clickAt(QPoint(area->x + 2 * design.x() + 16, area->y + 2 * design.y() + 16));
  QTest::qWait(300);
  return true;
}

}  // namespace jv::test
