/*
 * Turns the reply into a starting time and counts it down with one timer, whose interval is chosen
 * again after each tick. Listeners hear of each change before they hear of the end.
 */
#include "WebTime.h"

namespace jv {

std::optional<int> webTimeFromReply(std::optional<uint32_t> reply) {
  if (!reply || *reply == 0xFFFFFFFFu) return std::nullopt;
  if (*reply == 0) return 0;
  // Rounds up: 60 gives 1 minute, 61 gives 2. Zero has to be handled earlier, as subtracting 1
  // would wrap around.
  uint64_t minutes = (static_cast<uint64_t>(*reply) - 1) / 60 + 1;
  // A count beyond what an int holds is as good as unlimited for one session.
  if (minutes * 60 > 0x7FFFFFFF) return std::nullopt;
  return static_cast<int>(minutes * 60);
}

WebClock::WebClock(int seconds, std::chrono::milliseconds minute, std::chrono::milliseconds second,
                   QObject* parent)
    : QObject(parent), seconds_(seconds), minute_(minute), second_(second) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &WebClock::tick);
}

void WebClock::start() {
  if (seconds_ <= 0) {
    emit ended();
    return;
  }
  schedule();
}

void WebClock::schedule() {
  timer_.start(seconds_ > 60 ? minute_ : second_);
}

void WebClock::tick() {
  if (seconds_ <= 0) return;
  if (seconds_ > 60) {
    seconds_ -= 60;
    // Stops at a full last minute: 90 becomes 60, not 30.
    if (seconds_ <= 60) seconds_ = 60;
  } else {
    seconds_ -= 1;
  }
  emit changed();
  if (seconds_ == 0) {
    timer_.stop();
    emit ended();
    return;
  }
  // A tick called without start leaves the timer stopped.
  if (timer_.isActive()) schedule();
}

QString WebClock::text() const {
  // 3600 and 60 both read 1:00; only the colour tells them apart.
  int high = seconds_ > 60 ? seconds_ / 3600 : seconds_ / 60;
  int low = seconds_ > 60 ? (seconds_ / 60) % 60 : seconds_ % 60;
  return QString::asprintf("%2d:%02d", high, low);
}

QColor WebClock::color() const {
  return seconds_ > 60 ? QColor(0, 255, 255) : QColor(255, 0, 0);
}

}  // namespace jv
