// The loading meter of the browser's status bar: a left end, a row of segments and a right end
// within 265 pixels, showing a page's progress.
#pragma once

#include <QWidget>

namespace jv {

// How many segments show a progress: `progress` is held to `maximum`; a negative progress or a
// maximum of 0 or less clears the meter (0 segments).
int meterSegments(int progress, int maximum, int maxSegments);

class ProgressMeter : public QWidget {
 public:
  static constexpr int kEndWidth = 6;
  static constexpr int kSegmentWidth = 8;
  static constexpr int kMaxSegments = (265 - 2 * kEndWidth) / kSegmentWidth;

  explicit ProgressMeter(QWidget* parent = nullptr);

  // Shows `progress` of `maximum`; repaints only when the segment count changes.
  void setProgress(int progress, int maximum);
  int segments() const { return segments_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int segments_ = 0;
};

}  // namespace jv
