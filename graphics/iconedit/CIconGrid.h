// The icon editor's pixel grid: the picture magnified to square cells with grid lines,
// whatever the display scale. It turns the adult's pointer into pen signals with picture
// cells (floor division, so that a pointer left of or above the grid is outside), and shows
// the current tool's cursor over itself.
#pragma once

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <map>

class CImage;

class CIconGrid : public QWidget {
  Q_OBJECT
 public:
  CIconGrid(CImage* picture, int cell, std::map<int, QCursor> cursors, QWidget* parent);

  int CellSize() const { return m_cell; }
  // The cursor of `tool`, when the tool record gave one.
  void SetTool(int tool);
  // Repaints the span of cells at once.
  void InvalidateCells(const QRect& cells);

 signals:
  void penDown(QPoint cell);
  void penMove(QPoint cell);
  void penUp(QPoint cell);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint CellAt(QPointF position) const;

  CImage* m_picture;
  int m_cell;
  bool m_penDown = false;
  bool m_painted = false;
  std::map<int, QCursor> m_cursors;
};
