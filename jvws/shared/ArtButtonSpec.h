// A picture button of a picture message box: its four faces and its place in the box's
// picture, in the picture's own pixels before scaling. An up id of -1 means no such button.
#pragma once

#include <cstdint>

struct ArtButtonSpec {
  int32_t up;
  int32_t down;
  int32_t focus;
  int32_t disabled;
  int32_t x;
  int32_t y;
};

// No button.
constexpr ArtButtonSpec kNoArtButton = {-1, -1, -1, -1, -1, -1};
// The usual buttons of the desk's boxes: "OK", "Oui" and "Non".
constexpr ArtButtonSpec kArtButtonOk = {1056, 1057, 0, 0, 256, 132};
constexpr ArtButtonSpec kArtButtonYes = {1088, 1089, 0, 0, 210, 132};
constexpr ArtButtonSpec kArtButtonNo = {1098, 1099, 0, 0, 300, 132};
