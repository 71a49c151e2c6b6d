// Regions of a server-side image map: rectangles, circles and polygons, each with the URL it
// leads to.
#pragma once

#include "UpqExport.h"

class UPQ_EXPORT _IMapRegion {
 public:
  _IMapRegion() = default;
  explicit _IMapRegion(const char* url);
  virtual ~_IMapRegion();
  _IMapRegion(const _IMapRegion&) = delete;
  _IMapRegion& operator=(const _IMapRegion&) = delete;

  virtual int inside(int x, int y) = 0;
  void setURL(const char* url);
  // Null when none was set.
  const char* url() const { return url_; }

 private:
  char* url_ = nullptr;
};

// Edges belong to the rectangle.
class UPQ_EXPORT _IMapRectangle : public _IMapRegion {
 public:
  _IMapRectangle() = default;
  _IMapRectangle(const char* url, int x1, int y1, int x2, int y2);
  // Keeps the corners ordered: left <= right, top <= bottom.
  void set(int x1, int y1, int x2, int y2);
  int inside(int x, int y) override;

 private:
  int left_ = 0;
  int top_ = 0;
  int right_ = 0;
  int bottom_ = 0;
};

class UPQ_EXPORT _IMapCircle : public _IMapRegion {
 public:
  _IMapCircle() = default;
  _IMapCircle(const char* url, int x, int y, int radius);
  void set(int x, int y, int radius);
  int inside(int x, int y) override;

 private:
  int x_ = 0;
  int y_ = 0;
  int radius_ = 0;
};

// Containment by the sum of the angles under which the edges are seen from the point.
class UPQ_EXPORT _IMapPolygon : public _IMapRegion {
 public:
  _IMapPolygon() = default;
  _IMapPolygon(const char* url, const int* xs, const int* ys, int n);
  ~_IMapPolygon() override;
  // Copies the n vertices; n = 0 leaves none.
  void set(const int* xs, const int* ys, int n);
  int inside(int x, int y) override;

 private:
  int count_ = 0;
  int* xs_ = nullptr;
  int* ys_ = nullptr;
};
