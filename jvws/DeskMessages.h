// The desk program's private messages between its main window and its screens, with the
// system's numbers, and the names of the messages registered by name.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "AccessoryMessages.h"
#include "GridMessages.h"
#include "MainWind.h"
#include "MessageEvent.h"

// To the main window (WM_SHOWKIDCHOOSER: MainWind.h).
inline constexpr int WM_KIDCHOSEN = 1025;         // open the selected child's desk
inline constexpr int WM_OPENADULTSECTION = 1026;  // open the adults' section
inline constexpr int WM_LAUNCHFAILED = 1043;      // a program did not start; see LaunchFailedEvent
// To the desk window.
inline constexpr int WM_CDINSERTED = 1038;  // see CdInsertedEvent
inline constexpr int WM_RUNACCESSORYAPP = 1044;

// The registered messages the desk window answers.
inline constexpr const char* kAppletMinimized = "AppletMinimized";
inline constexpr const char* kAppletQueried = "AppletQueried";
inline constexpr const char* kDocumentCollectionFinished = "DocumentCollectionFinished";

// Posts private message `message` to `window`.
inline void PostDeskMessage(QWidget* window, int message, quintptr wParam = 0, qintptr lParam = 0) {
  if (!window) return;
  QCoreApplication::postEvent(
      window, new jv::MessageEvent(jv::MessageEvent::privateType(message), wParam, lParam));
}

// A program that did not start: its name travels with the message, as the item may be gone by
// the time the main window shows it.
class LaunchFailedEvent : public jv::MessageEvent {
 public:
  explicit LaunchFailedEvent(QString name)
      : MessageEvent(privateType(WM_LAUNCHFAILED)), name_(std::move(name)) {}
  const QString& name() const { return name_; }

 private:
  QString name_;
};

// Discs just mounted: each one's mount root.
class CdInsertedEvent : public jv::MessageEvent {
 public:
  explicit CdInsertedEvent(QStringList roots)
      : MessageEvent(privateType(WM_CDINSERTED)), roots_(std::move(roots)) {}
  const QStringList& roots() const { return roots_; }

 private:
  QStringList roots_;
};

// A report of the window watch about a watched program's window.
class AppletWindowEvent : public jv::MessageEvent {
 public:
  AppletWindowEvent(const char* name, int pid, quint32 window)
      : MessageEvent(registeredType(QString::fromLatin1(name)), quintptr(pid), qintptr(window)) {}
  int pid() const { return int(wParam()); }
  quint32 window() const { return quint32(lParam()); }
};
