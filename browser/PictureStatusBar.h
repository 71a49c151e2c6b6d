// The browser's status bar: a background picture whose only content is the loading meter, a
// left end, a row of segments and a right end within 265 pixels, showing a page's progress.
#pragma once

#include "CSprite.h"
#include "PictureBar.h"

namespace jv {

// How many segments show a progress: `progress` is held to `maximum`; a negative progress or a
// maximum of 0 or less clears the meter (0 segments).
int meterSegments(int progress, int maximum, int maxSegments);

class PictureStatusBar : public PictureBar {
 public:
  explicit PictureStatusBar(QWidget* parent = nullptr);

  // Shows `progress` of `maximum`; a negative progress, or a maximum of 0 or less, clears the
  // meter. Draws only when the segment count changes.
  void SetProgress(int progress, int maximum);

  int MaxSegments() const { return maxSegments_; }
  // Segments shown; 0 when the meter is cleared.
  int Segments() const { return std::max(shown_, 0); }
  bool Cleared() const { return shown_ < 0; }

  QSize sizeHint() const override;

 private:
  CSprite leftEnd_;
  CSprite segment_;
  CSprite rightEnd_;
  int maxSegments_ = 0;
  int shown_ = -1;  // -1: cleared
};

}  // namespace jv
