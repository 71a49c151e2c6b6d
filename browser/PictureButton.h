// A button of the picture tool bar: a command id, a picture for each state (normal, pressed,
// disabled) and, for a button drawn by its owner (the web clock), a drawing made over its
// picture after each paint. Pictures are the program's "BITMAP" resources.
#pragma once

#include <QRect>
#include <array>
#include <functional>

#include "CSprite.h"

class QPainter;

namespace jv {

class PictureButton {
 public:
  enum State { kNormal = 0, kPressed = 1, kDisabled = 2 };
  using Drawing = std::function<void(QPainter& painter, const PictureButton& button)>;

  explicit PictureButton(int command) : command_(command) {}

  // Pictures by resource id, 0 for none; the pressed and disabled ones load only when the
  // normal one did.
  void SetPictures(int normal, int pressed = 0, int disabled = 0);
  void MapColorsToPalette(std::span<const Rgb> palette);
  // The old state.
  int SetState(int state);
  void SetPosition(int x, int y);
  void SetDrawing(Drawing drawing) { drawing_ = std::move(drawing); }

  int Command() const { return command_; }
  int State() const { return state_; }
  bool HasPressedPicture() const { return loaded_[kPressed]; }
  const Drawing& GetDrawing() const { return drawing_; }
  // The normal picture's place.
  QRect Rect() const { return sprites_[kNormal].GetRect(); }
  // Whether `point` is on the picture of the current state.
  bool HitTest(QPoint point) const { return Current().HitTest(point); }
  void Render(CDIB& target, const QRect& clip) const { Current().Render(target, clip); }

 private:
  // The picture of the current state, or the normal one when that state has none.
  const CSprite& Current() const { return loaded_[state_] ? sprites_[state_] : sprites_[kNormal]; }

  int command_;
  std::array<CSprite, 3> sprites_;
  std::array<bool, 3> loaded_{};
  int state_ = kNormal;
  Drawing drawing_;
};

}  // namespace jv
