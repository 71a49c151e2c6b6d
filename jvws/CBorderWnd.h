// A passive window covered with the desk's border pattern or with one colour.
#pragma once

#include <QImage>
#include <QWidget>

#include "RasterDC.h"

class CBorderWnd : public QWidget {
 public:
  // The border pattern.
  explicit CBorderWnd(QWidget* parent = nullptr);
  // One colour.
  explicit CBorderWnd(jv::ColorRef colour, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_solid = false;
  jv::ColorRef m_colour = 0;
  QImage m_painted;  // the covering at the window's size, made again when the size changes
};
