// The system's font description, as the desk hands it to its screens, accessories and the
// picture message boxes (which scale its height), and the Qt font made from it.
#pragma once

#include <QFont>
#include <cstdint>

// Numbers as the system gives them: a negative height is the characters' em height in pixels,
// a positive one the cell height (ascent + descent), 0 a default size; weight 0 is normal.
struct LOGFONTA {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {};
};

namespace jv {

constexpr uint8_t FIXED_PITCH = 0x01;
constexpr uint8_t FF_ROMAN = 0x10;
constexpr uint8_t FF_SWISS = 0x20;
constexpr uint8_t FF_MODERN = 0x30;
constexpr uint8_t FF_SCRIPT = 0x40;
constexpr uint8_t FF_DECORATIVE = 0x50;

// A description with a face name (cut to 31 bytes), a height and a pitch and family.
LOGFONTA MakeLogFont(const char* face, int32_t height, uint8_t pitchAndFamily);

// The Qt font of a description. The system's faces Arial, Times New Roman and Courier New
// become their metric-compatible Liberation faces, so texts take the room they were laid
// out for; the family byte gives the style hint for any other face that is missing.
QFont FontFromLogFont(const LOGFONTA& description);

}  // namespace jv
