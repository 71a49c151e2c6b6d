// The child's web time as the browser counts it: the desk's answer in seconds, where
// 0xFFFFFFFF means unlimited and 0 none left, and the clock that counts it down.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <optional>

namespace jv {

// Seconds to count from the desk's reply, rounded up to a whole minute; none for no clock
// (unlimited, no reply, or adult mode); 0 when the time is over already.
std::optional<int> webTimeFromReply(std::optional<uint32_t> reply);

// One clock per process, shared by every window. Above 60 seconds it ticks once a minute and
// shows hours and minutes in cyan; from 60 seconds on once a second, minutes and seconds in
// red. At 0 it stops and says so once.
class WebClock : public QObject {
  Q_OBJECT

 public:
  // `minute` and `second` are the tick lengths; tests shorten them.
  WebClock(int seconds, std::chrono::milliseconds minute, std::chrono::milliseconds second,
           QObject* parent = nullptr);

  void start();
  // One tick of the clock, as the timer gives it.
  void tick();

  int secondsLeft() const { return seconds_; }
  QString text() const;
  QColor color() const;

 signals:
  void changed();
  void ended();

 private:
  void schedule();

  int seconds_;
  std::chrono::milliseconds minute_;
  std::chrono::milliseconds second_;
  QTimer timer_;
};

}  // namespace jv
