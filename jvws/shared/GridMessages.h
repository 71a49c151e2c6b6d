// The messages between a picture grid and its owner, with the system's numbers.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "MessageEvent.h"

inline constexpr int WM_GRIDACTIVATE = 1027;   // posted: wParam item index, the grid
inline constexpr int WM_GRIDSETITEMS = 1032;   // to the grid: wParam back to page 1, lParam list
inline constexpr int WM_GRIDSELCHANGE = 1033;  // wParam 1 selection became non-empty, 0 empty
inline constexpr int WM_GRIDDBLCLK = 1035;     // wParam true when a cell was hit
inline constexpr int WM_GRIDMOVEITEM = 1036;   // wParam dragged item, lParam target item
inline constexpr int WM_SELECTDESKPALETTE = 1045;

// A message from a grid; its grid is guarded, so an owner that acts on a posted activation
// after the grid has gone finds null rather than a dangling window.
class GridMessageEvent : public jv::MessageEvent {
 public:
  GridMessageEvent(int message, QWidget* grid, quintptr wParam, qintptr lParam = 0)
      : GridMessageEvent(privateType(message), grid, wParam, lParam) {}
  GridMessageEvent(QEvent::Type type, QWidget* grid, quintptr wParam, qintptr lParam)
      : MessageEvent(type, wParam, lParam), grid_(grid) {}
  QWidget* grid() const { return grid_; }

 private:
  QPointer<QWidget> grid_;
};

// Local files dropped on a grid, for its owner: their paths.
class GridDropEvent : public GridMessageEvent {
 public:
  static QEvent::Type Type() { return registeredType(QStringLiteral("JoyvaleGridDropFiles")); }
  GridDropEvent(QWidget* grid, QStringList paths)
      : GridMessageEvent(Type(), grid, 0, 0), paths_(std::move(paths)) {}
  const QStringList& paths() const { return paths_; }

 private:
  QStringList paths_;
};

// A key the grid does not use, for its owner: wParam the Qt key, lParam the modifiers.
class GridKeyEvent : public GridMessageEvent {
 public:
  static QEvent::Type Type() { return registeredType(QStringLiteral("JoyvaleGridKeyDown")); }
  GridKeyEvent(QWidget* grid, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
      : GridMessageEvent(Type(), grid, quintptr(key), qintptr(modifiers.toInt())),
        autoRepeat_(autoRepeat) {}
  bool autoRepeat() const { return autoRepeat_; }

 private:
  bool autoRepeat_;
};
