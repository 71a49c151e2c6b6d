/*
 * Decodes a whole clip when it opens, turns its frames into pixmaps and steps through them with a
 * timer. Open fills clip_ and pixmaps_ together and Close empties both, so frame_ indexes either
 * one. Play sets the range and the number of passes; each timer tick then runs Advance, and
 * paintEvent draws whatever frame_ names.
 */
#include "AnimateControl.h"

#include <QPainter>

namespace jv {

AnimateControl::AnimateControl(QWidget* parent) : QWidget(parent), timer_(this) {
  connect(&timer_, &QTimer::timeout, this, [this] { Advance(); });
}

bool AnimateControl::Open(const QByteArray& avi) {
  Close();
  clip_ = ReadAviClip(avi);
  if (!clip_) return false;
  const int background = clip_->frames.front().pixelIndex(0, 0);
  for (QImage& frame : clip_->frames) {
    if (transparent_) frame.setColor(background, qRgba(0, 0, 0, 0));
    pixmaps_.push_back(QPixmap::fromImage(frame));
  }
  // The clip's own pace, kept between 10 ms and one second a frame.
  timer_.setInterval(qBound(10, clip_->microsecondsPerFrame / 1000, 1000));
  updateGeometry();
  update();
  return true;
}

bool AnimateControl::Play(int from, int to, int repeat) {
  if (!clip_) return false;
  const int last = FrameCount() - 1;
  from_ = qBound(0, from, last);
  to_ = to < 0 ? last : qBound(from_, to, last);
  repeatsLeft_ = repeat;
  frame_ = from_;
  update();
  if (from_ < to_ && repeat != 0) timer_.start();
  return true;
}

void AnimateControl::Stop() {
  timer_.stop();
}

void AnimateControl::Close() {
  Stop();
  clip_.reset();
  pixmaps_.clear();
  frame_ = 0;
  update();
}

void AnimateControl::Advance() {
  // Frames 0 to 2 with a repeat of 2 show 0 1 2 0 1 2: repeatsLeft_ drops to 1 at the first end
  // and playback wraps, then to 0, which stops on frame 2. A negative count is not decremented.
  if (frame_ < to_) {
    ++frame_;
  } else if (repeatsLeft_ < 0 || --repeatsLeft_ > 0) {
    frame_ = from_;
  } else {
    Stop();
    return;
  }
  update();
}

QSize AnimateControl::sizeHint() const {
  return clip_ ? clip_->frames.front().size() : QSize(0, 0);
}

void AnimateControl::paintEvent(QPaintEvent*) {
  if (!clip_) return;
  QPainter(this).drawPixmap(0, 0, pixmaps_[size_t(frame_)]);
}

}  // namespace jv
