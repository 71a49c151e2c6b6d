/*
 * Builds the art's colour table on the first call to deskPalette and returns that same table from
 * then on.
 */
#include "DeskPalette.h"

#include <vector>

#include "CDDB.h"

namespace artgen {
namespace {

jv::PaletteEntries makeDeskPalette() {
  std::vector<jv::PaletteEntry> drawing;
  constexpr uint8_t kLevels[] = {0, 51, 102, 153, 204, 255};
  for (uint8_t red : kLevels) {
    for (uint8_t green : kLevels) {
      for (uint8_t blue : kLevels) {
        const bool black = red + green + blue == 0, white = red + green + blue == 3 * 255;
        if (!black && !white) drawing.push_back({red, green, blue, 0});
      }
    }
  }
  for (uint8_t grey : {17, 34, 68, 85, 119, 136, 170, 187, 221, 238}) {
    drawing.push_back({grey, grey, grey, 0});
  }
  const jv::PaletteEntry kWarm[] = {
      {255, 224, 189, 0}, {241, 194, 125, 0}, {224, 172, 105, 0}, {198, 134, 66, 0},
      {141, 85, 36, 0},   {255, 183, 197, 0}, {255, 140, 0, 0},   {186, 85, 211, 0},
      {135, 206, 250, 0}, {144, 238, 144, 0},
  };
  drawing.insert(drawing.end(), std::begin(kWarm), std::end(kWarm));

  jv::PaletteEntries entries{};
  const jv::PaletteEntry transparent = {254, 0, 254, 0};
  auto next = drawing.begin();
  // Slots and colours must match exactly: 214 cube colours, 10 greys and 10 warm tones make 234,
  // and slots 10 to 245 are 236 less the two transparent ones. With fewer colours, next would run
  // past the end of drawing.
  for (int i = 10; i < 246; ++i) {
    entries[size_t(i)] = (i == kTransparentIndex || i == kTransparentTwin) ? transparent : *next++;
  }
  CDDB::MakeIdentityPal(entries);
  return entries;
}

}  // namespace

const jv::PaletteEntries& deskPalette() {
  static const jv::PaletteEntries palette = makeDeskPalette();
  return palette;
}

}  // namespace artgen
