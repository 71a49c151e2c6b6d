// Message boxes a piece of code shows, for tests: each is read and answered with OK.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

namespace jv::test {

// The text of every message box shown while `run` runs; each is answered with OK.
inline std::vector<QString> BoxesShownBy(const std::function<void()>& run) {
  std::vector<QString> boxes;
  QObject scope;
  std::function<void()> answer = [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxes.push_back(box->text());
      box->accept();
    }
    QTimer::singleShot(5, &scope, answer);
  };
  QTimer::singleShot(5, &scope, answer);
  run();
  return boxes;
}

}  // namespace jv::test
