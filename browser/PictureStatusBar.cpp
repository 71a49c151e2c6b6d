/*
 * Turns a page's progress into a segment count and redraws the meter in the off-screen picture
 * when that count changes. The constructor loads the pieces and works out how many segments fit;
 * SetProgress then restores the background, draws the pieces over it and has the base class
 * repaint the area.
 */
#include "PictureStatusBar.h"

#include <algorithm>

#include "BrowserPalette.h"
#include "MulDiv.h"

namespace jv {
namespace {

constexpr int kBackgroundPicture = 156;
constexpr int kLeftEndPicture = 159;
constexpr int kSegmentPicture = 160;
constexpr int kRightEndPicture = 161;
constexpr int kMeterWidth = 265;
constexpr int kMeterX = 5;
constexpr int kMeterY = 5;
constexpr int kHeightWithoutPicture = 20;

}  // namespace

int meterSegments(int progress, int maximum, int maxSegments) {
  if (progress < 0 || maximum <= 0) return 0;
  // With 30 segments, 50 of 100 gives 15, and 150 of 100 is held to 100 and gives 30.
  return MulDiv(std::min(progress, maximum), maxSegments, maximum);
}

PictureStatusBar::PictureStatusBar(QWidget* parent) : PictureBar(parent) {
  for (auto [sprite, id] :
       {std::pair{&leftEnd_, kLeftEndPicture}, std::pair{&segment_, kSegmentPicture},
        std::pair{&rightEnd_, kRightEndPicture}}) {
    if (sprite->LoadResource(id)) sprite->MapColorsToPalette(browserPalette());
  }
  leftEnd_.SetPosition(kMeterX, kMeterY);
  // Without the segment's picture the meter has no room for segments.
  if (segment_.Width() > 0)
    maxSegments_ = (kMeterWidth - leftEnd_.Width() - rightEnd_.Width()) / segment_.Width();
  SetBackground(kBackgroundPicture);
  // Has to follow SetBackground, because the height is taken from the loaded picture.
  setFixedHeight(sizeHint().height());
}

QSize PictureStatusBar::sizeHint() const {
  return {Background().Width(),
          Background().IsNull() ? kHeightWithoutPicture : Background().Height()};
}

void PictureStatusBar::SetProgress(int progress, int maximum) {
  const bool clear = progress < 0 || maximum <= 0;
  // -1 differs from 0: a progress of 0 still draws both ends, touching each other, while a cleared
  // meter shows bare background.
  const int count = clear ? -1 : meterSegments(progress, maximum, maxSegments_);
  if (count == shown_) return;
  // Where the old right end begins: with a left end 6 wide, segments 8 wide and 3 shown, 5 + 6 +
  // 24 = 35.
  const int meterEnd = kMeterX + leftEnd_.Width() + std::max(shown_, 0) * segment_.Width();
  // Shrinking or clearing leaves pieces to wipe, and a cleared meter has no left end yet;
  // growing only adds after the old right end.
  const int from = count < shown_ || shown_ < 0 ? 0 : meterEnd;
  const QRect area(from, 0, std::max(width(), Background().Width()) - from,
                   std::max(height(), Background().Height()));
  CDIB& offScreen = OffScreenBits();
  // Restoring the background first wipes the old right end before a segment or the new end takes
  // its place.
  Background().CopyBits(offScreen, area.x(), area.y(), area.width(), area.height(), area.x(),
                        area.y());
  if (count >= 0) {
    leftEnd_.Render(offScreen, area);
    CSprite piece = segment_;
    for (int i = 0; i < count; ++i) {
      piece.SetPosition(kMeterX + leftEnd_.Width() + i * segment_.Width(), kMeterY);
      piece.Render(offScreen, area);
    }
    CSprite end = rightEnd_;
    end.SetPosition(kMeterX + leftEnd_.Width() + count * segment_.Width(), kMeterY);
    end.Render(offScreen, area);
  }
  // Changed only now, since the area above is worked out from the old count.
  shown_ = count;
  Refresh(area);
}

}  // namespace jv
