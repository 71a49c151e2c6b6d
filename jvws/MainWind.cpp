/*
 * Keeps the program's main window in a guarded pointer, which reads null once that window is
 * destroyed.
 */
#include "MainWind.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& MainWindPointer() {
  static QPointer<QWidget> window;
  return window;
}

}  // namespace

QWidget* TheMainWind() {
  return MainWindPointer();
}

void SetTheMainWind(QWidget* window) {
  MainWindPointer() = window;
}
