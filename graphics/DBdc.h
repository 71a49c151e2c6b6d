// A drawing target for CImage::Paint: a drawing context, the part of it to be drawn (the
// paint rectangle), the origin where a picture's top-left corner goes, and the scale.
// The scale is kept only while the "ScaleDisplay" setting is not 0 (then it is 1.0), and is
// never below 1.0. A plain value: copied by assignment.
#pragma once

#include <QPoint>
#include <QRect>

class CImageDC;
class QWidget;

namespace jv {
class RasterDC;
}

class DBdc {
 public:
  // A target on `dc` whose paint rectangle is the DC's clip box. A null origin means (0, 0).
  DBdc(jv::RasterDC* dc, QWidget* window, const QPoint* origin, float scale);
  // A target on an image DC, which gives the DC and the paint rectangle (FillDBdc).
  DBdc(CImageDC& dc, QWidget* window, const QPoint* origin, float scale);

  void SetRect(const QRect& rect) { rect_ = rect; }
  const QRect& GetRect() const { return rect_; }
  // Sets the origin.
  void point(QPoint origin) { origin_ = origin; }
  QPoint Origin() const { return origin_; }
  // The origin given at construction, until CImage::PaintCentered overwrites it.
  QPoint SavedOrigin() const { return savedOrigin_; }
  void SetSavedOrigin(QPoint origin) { savedOrigin_ = origin; }
  float Scale() const { return scale_; }
  jv::RasterDC* Dc() const { return dc_; }
  QWidget* Window() const { return window_; }

 private:
  friend class CImageDC;

  QPoint origin_;
  float scale_;
  jv::RasterDC* dc_ = nullptr;
  QWidget* window_;
  QPoint savedOrigin_;
  QRect rect_;
};
