// A control that shows one picture stretched to its size on the button face, optionally with
// the picture's transparent colour left out.
#pragma once

#include <QWidget>

class CImage;

class CImageCtrl : public QWidget {
 public:
  explicit CImageCtrl(bool transparent, QWidget* parent = nullptr);
  // Shows another picture (not owned; null for none).
  void SetImage(CImage* picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CImage* m_picture = nullptr;
  bool m_transparent;
};
