// The frame around the icon editor's pixel grid: it sizes the cells to what its inner area
// (4 pixels in from every side) holds, centres the grid there and passes the grid's pen
// signals on.
#pragma once

#include <QCursor>
#include <QWidget>
#include <map>

#include "CIconGrid.h"

class CIconFrame : public QWidget {
  Q_OBJECT
 public:
  CIconFrame(CImage* picture, const QRect& geometry, std::map<int, QCursor> cursors,
             QWidget* parent);

  CIconGrid* Grid() const { return m_grid; }

 signals:
  void penDown(QPoint cell);
  void penMove(QPoint cell);
  void penUp(QPoint cell);

 private:
  CIconGrid* m_grid = nullptr;
};
