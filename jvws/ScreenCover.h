// A frameless window over the whole primary screen in one colour, with an optional line of
// text in its middle. The desk's background window is one; until the desk's main window
// exists, another one stands in for it and shows the product name.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPaintEvent;

namespace jv {

class ScreenCover : public QWidget {
 public:
  ScreenCover(const QString& title, const QColor& colour, const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
  QString text_;
};

}  // namespace jv
