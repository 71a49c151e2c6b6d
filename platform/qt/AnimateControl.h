// The animate control: plays the frames of a small AVI clip (AviReader.h) in a loop or a
// given number of times, each frame at the top-left corner of the control. Frames are kept as
// pixmaps, made once when the clip opens.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

#include "AviReader.h"

namespace jv {

class AnimateControl : public QWidget {
 public:
  explicit AnimateControl(QWidget* parent = nullptr);

  // With transparency, the colour of the first frame's top-left pixel lets the control's
  // background show through; set it before Open.
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  // Opens a clip; false, with nothing open, when it cannot be read.
  bool Open(const QByteArray& avi);
  // Plays frames `from` to `to` (-1: the last), `repeat` times (-1: without end).
  bool Play(int from, int to, int repeat);
  void Stop();
  void Close();

  bool IsOpen() const { return clip_.has_value(); }
  bool IsPlaying() const { return timer_.isActive(); }
  int CurrentFrame() const { return frame_; }
  int FrameCount() const { return clip_ ? int(clip_->frames.size()) : 0; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Advance();

  std::optional<AviClip> clip_;
  std::vector<QPixmap> pixmaps_;
  QTimer timer_;
  int frame_ = 0;
  int from_ = 0;
  int to_ = 0;
  int repeatsLeft_ = 0;
  bool transparent_ = false;
};

}  // namespace jv
