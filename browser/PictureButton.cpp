/*
 * Keeps one sprite per state with a flag for whether it loaded; the flags decide which sprite is
 * drawn and which are mapped to the palette.
 */
#include "PictureButton.h"

#include <algorithm>

namespace jv {

void PictureButton::SetPictures(int normal, int pressed, int disabled) {
  const int ids[] = {normal, pressed, disabled};
  // Clearing first makes a second call forget the pictures of the first.
  loaded_ = {};
  for (int state = kNormal; state <= kDisabled; ++state) {
    if (state != kNormal && !loaded_[kNormal]) break;
    loaded_[state] = ids[state] != 0 && sprites_[state].LoadResource(ids[state]);
  }
}

void PictureButton::MapColorsToPalette(std::span<const Rgb> palette) {
  for (int state = kNormal; state <= kDisabled; ++state) {
    if (loaded_[state]) sprites_[state].MapColorsToPalette(palette);
  }
}

int PictureButton::SetState(int state) {
  const int old = state_;
  // Out-of-range values are held to the ends: 5 becomes disabled, -1 normal.
  state_ = std::clamp(state, int(kNormal), int(kDisabled));
  return old;
}

void PictureButton::SetPosition(int x, int y) {
  for (CSprite& sprite : sprites_) sprite.SetPosition(x, y);
}

}  // namespace jv
