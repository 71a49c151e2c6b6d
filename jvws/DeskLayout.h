// The layout of a desk theme: the desk window's copy of the theme library's records.
//
// DESKINF ("IDR_DESKRES") is a sequence of little-endian int32 values, 17 + 5 × N of them:
//   0, 1     reserved
//   2        desk number          3  picture base (first PCX id)    4  sound base (first WAVE id)
//   5        N, the number of placements
//   6, 7, 8  red, green, blue of the shelves' captions
//   9, 10    Stop button, top-left, in design units
//   11 – 16  voice-mail lamp, photo and name-plate points (read by those accessories)
//   17 + 5k  placement k: accessory id, picture offset, x, y, click-sound offset
// DRAWINF ("IDR_DRAWRES") holds 24 bytes; the layout keeps its first words, and its presence
// is what scales the theme's points by the display scale.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <array>
#include <cstdint>
#include <optional>

#include "RasterDC.h"
#include "ResourceModule.h"

// Where the theme puts one accessory.
struct DA_PLACEMENT {
  int32_t accessoryId = 0;
  int32_t pictureOffset = 0;  // its picture is picture base + offset, the pressed one the next
  int32_t x = 0;              // top-left corner: design units, times the scale once read
  int32_t y = 0;
  int32_t soundOffset = 0;  // its click sound is sound base + offset
};

struct DeskLayout {
  static constexpr int kMaxPlacements = 16;
  static constexpr int kDrawWords = 16;

  int reserved0 = 0;
  int reserved1 = 0;
  int deskNumber = 0;
  int pictureBase = 0;
  int soundBase = 0;
  // The placements in use: the record's N, bounded by the room below and by the record.
  int placementCount = 0;
  QPoint stop;  // times the scale
  // Voice-mail lamp x, y; photo x, y; the name plate's two values: as stored.
  std::array<int32_t, 6> accessoryValues{};
  std::array<DA_PLACEMENT, kMaxPlacements> placements{};
  jv::ColorRef captionColor = 0;
  std::array<int32_t, kDrawWords> drawWords = DefaultDrawWords();

  static constexpr std::array<int32_t, kDrawWords> DefaultDrawWords() {
    return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1};
  }
};

// Resource types and names of a theme's records.
inline constexpr const char* kDeskRecordType = "DESKINF";
inline constexpr const char* kDeskRecordName = "IDR_DESKRES";
inline constexpr const char* kDrawRecordType = "DRAWINF";
inline constexpr const char* kDrawRecordName = "IDR_DRAWRES";

// Reads the layout from the theme's records. The DRAWINF words go back to their defaults and
// the caption colour to black; then, when the theme holds a DESKINF of at least 17 values,
// everything else is taken from it, and, when it also holds a DRAWINF, the Stop point and the
// placements' points are multiplied by `scale`. Without a DESKINF the rest stays as it was.
void ReadDeskLayout(const jv::ResourceModule& theme, int scale, DeskLayout* layout);
// The same over the records' bytes (none: the theme lacks that record).
void FillDeskLayout(const std::optional<QByteArray>& deskRecord,
                    const std::optional<QByteArray>& drawRecord, int scale, DeskLayout* layout);

// The first placement of the accessory id; null when the theme places none.
const DA_PLACEMENT* FindPlacement(const DeskLayout& layout, int accessoryId);
