// What the browser's picture bars share: an off-screen picture in the browser palette's
// indices, the size of the bar's background picture, drawn at the bar's top-left corner, and
// the brush pattern (picture 154) that fills the rest of the bar.
#pragma once

#include <QBrush>
#include <QImage>
#include <QWidget>

#include "CDIB.h"

namespace jv {

class PictureBar : public QWidget {
 public:
  explicit PictureBar(QWidget* parent);

  // The off-screen picture as the bar last drew it, and the background it draws on.
  const CDIB& OffScreen() const { return offScreen_; }
  const CDIB& Background() const { return background_; }

 protected:
  // Makes the background picture `id` (mapped to the palette) and an off-screen copy of it;
  // false when it does not load.
  bool SetBackground(int id);
  CDIB& OffScreenBits() { return offScreen_; }
  // Repaints `area` of the bar from the off-screen picture.
  void Refresh(const QRect& area);

  void paintEvent(QPaintEvent* event) override;

 private:
  CDIB background_;
  CDIB offScreen_;
  QImage shown_;  // the off-screen picture's colours, for painting
  QBrush pattern_;
};

}  // namespace jv
