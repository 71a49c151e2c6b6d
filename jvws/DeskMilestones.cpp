/*
 * Writes timing lines for the desk's start when the logging category is enabled for debug. The
 * after-paint variant marks the widget, then defers to LogDeskMilestone through a zero timer.
 */
#include "DeskMilestones.h"

#include <time.h>

#include <QTimer>
#include <QWidget>
#include <fstream>
#include <string>

Q_LOGGING_CATEGORY(lcDeskTiming, "joyvale.desk.timing", QtInfoMsg)

namespace {

constexpr const char* kLogged = "jvMilestoneLogged";

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // For "VmHWM:   5120 kB", substr(6) drops the label and stol skips the blanks and stops at the
    // unit, giving 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

void LogDeskMilestone(const char* milestone) {
  if (!lcDeskTiming().isDebugEnabled()) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ms = now.tv_sec * 1000LL + now.tv_nsec / 1000000;
  qCDebug(lcDeskTiming, "%s %lld ms %ld KiB", milestone, ms, PeakResidentKiB());
}

void LogDeskMilestoneAfterPaint(QWidget* widget, const char* milestone) {
  if (!lcDeskTiming().isDebugEnabled() || widget->property(kLogged).toBool()) return;
  // Set before the timer runs, so a second paint in between queues nothing. The mark is per
  // widget, whatever the milestone.
  widget->setProperty(kLogged, true);
  // The widget as context cancels the call if it is destroyed first. Only the pointer is captured,
  // so the milestone text must outlive the timer.
  QTimer::singleShot(0, widget, [milestone] { LogDeskMilestone(milestone); });
}
