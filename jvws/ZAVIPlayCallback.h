// How a video player reports to its owner, and the process's current receiver of those
// reports: the player's notices and its video window's input watcher report to it.
#pragma once

#include <QString>

class QWidget;

class ZAVIPlayCallback {
 public:
  virtual ~ZAVIPlayCallback() = default;
  virtual void OnError(const QString& text) = 0;
  // `name` the mode's name ("MCI_MODE_PLAY", …), empty for an unknown mode.
  virtual void OnModeChange(const QString& name, unsigned mode) = 0;
  virtual void OnPosition(long milliseconds) = 0;
  virtual void OnMedia(const QString& name) = 0;
  virtual void OnSize(QWidget* window) = 0;
  // A key or mouse button over the video window.
  virtual void OnUserInput() = 0;
};

// The player's modes, with the system's numbers.
inline constexpr unsigned MCI_MODE_NOT_READY = 524;
inline constexpr unsigned MCI_MODE_STOP = 525;
inline constexpr unsigned MCI_MODE_PLAY = 526;
inline constexpr unsigned MCI_MODE_RECORD = 527;
inline constexpr unsigned MCI_MODE_SEEK = 528;
inline constexpr unsigned MCI_MODE_PAUSE = 529;
inline constexpr unsigned MCI_MODE_OPEN = 530;

// The current receiver; null when none.
ZAVIPlayCallback* CurrentAviCallback();
void SetCurrentAviCallback(ZAVIPlayCallback* callback);
