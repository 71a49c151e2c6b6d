// The picture importer's view of the picture: the picture 1:1 from a scroll offset, and the
// selection the adult drags on it, outlined. It tells its dialog the selection when a drag
// ends and when a double click selects the whole picture.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include "PictureSelection.h"

class CImage;

class CPictWnd : public QWidget {
  Q_OBJECT
 public:
  CPictWnd(const CImage& picture, QWidget* parent);

  const QRect& Selection() const { return m_selection; }
  QSize PictureSize() const { return m_picture.size(); }
  // The scroll offset (WM_PICTSCROLL); repaints at once.
  void SetScroll(QPoint offset);
  // The selection mode and the target's size (WM_PICTSELMODE).
  void SetMode(int mode, QSize box);

 signals:
  // WM_PICTSELCHANGE.
  void selectionChanged(QRect selection);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void UpdateSelection(QPoint point);
  QPoint PicturePoint(QPointF position) const;

  QImage m_picture;  // the picture's own, shared: only the part in view is drawn
  QPoint m_offset;
  QRect m_selection;
  bool m_dragging = false;
  QPoint m_anchor;
  int m_mode = jv::pictures::kFixedBox;
  QSize m_box;
};
