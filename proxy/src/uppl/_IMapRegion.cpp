/*
 * Holds the shapes of an image map and tests whether a point lies in them. Each shape keeps its
 * own copy of its URL, and the polygon also copies its vertices.
 */
#include "_IMapRegion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

_IMapRegion::_IMapRegion(const char* url) {
  setURL(url);
}

_IMapRegion::~_IMapRegion() {
  delete[] url_;
}

void _IMapRegion::setURL(const char* url) {
  // The old copy is freed first, so the argument must not be the pointer that url() returned.
  delete[] url_;
  url_ = nullptr;
  if (!url) return;
  url_ = new char[std::strlen(url) + 1];
  std::strcpy(url_, url);
}

_IMapRectangle::_IMapRectangle(const char* url, int x1, int y1, int x2, int y2) : _IMapRegion(url) {
  set(x1, y1, x2, y2);
}

void _IMapRectangle::set(int x1, int y1, int x2, int y2) {
  left_ = std::min(x1, x2);
  right_ = std::max(x1, x2);
  top_ = std::min(y1, y2);
  bottom_ = std::max(y1, y2);
}

int _IMapRectangle::inside(int x, int y) {
  return left_ <= x && x <= right_ && top_ <= y && y <= bottom_;
}

_IMapCircle::_IMapCircle(const char* url, int x, int y, int radius) : _IMapRegion(url) {
  set(x, y, radius);
}

void _IMapCircle::set(int x, int y, int radius) {
  x_ = x;
  y_ = y;
  radius_ = radius;
}

int _IMapCircle::inside(int x, int y) {
  // Doubles keep the differences and their squares from overflowing an int.
  double dx = static_cast<double>(x) - x_;
  double dy = static_cast<double>(y) - y_;
  return std::sqrt(dx * dx + dy * dy) <= radius_;
}

_IMapPolygon::_IMapPolygon(const char* url, const int* xs, const int* ys, int n)
    : _IMapRegion(url) {
  set(xs, ys, n);
}

_IMapPolygon::~_IMapPolygon() {
  delete[] xs_;
  delete[] ys_;
}

void _IMapPolygon::set(const int* xs, const int* ys, int n) {
  delete[] xs_;
  delete[] ys_;
  xs_ = nullptr;
  ys_ = nullptr;
  count_ = n > 0 ? n : 0;
  if (count_ == 0) return;
  xs_ = new int[count_];
  ys_ = new int[count_];
  std::copy(xs, xs + count_, xs_);
  std::copy(ys, ys + count_, ys_);
}

int _IMapPolygon::inside(int x, int y) {
  constexpr float kPi = 3.14159f;
  constexpr float kTwoPi = 6.28318f;
  if (count_ == 0) return 0;
  double sum = 0;
  for (int i = 0; i < count_; ++i) {
    // The last vertex is joined to the first, which closes the outline.
    int j = (i + 1) % count_;
    double d = std::atan2(ys_[i] - y, xs_[i] - x) - std::atan2(ys_[j] - y, xs_[j] - x);
    // An edge seen across the negative x axis gives a jump of nearly a full turn: from 170 to -170
    // degrees is 340, corrected to -20.
    if (d < -kPi) d += kTwoPi;
    if (d > kPi) d -= kTwoPi;
    sum += d;
  }
  // The sum is about a full turn inside and about 0 outside, so half a turn separates them; fabs
  // accepts either vertex order.
  return std::fabs(sum) >= kPi;
}
