// What an accessory reads of the current theme's desk record (DESKINF "IDR_DESKRES", a
// sequence of little-endian int32 values): the desk number, the picture base, and the points
// of the voice-mail lamp (values 11, 12), of the photo (values 13, 14) and of the name plate
// (values 15, 16) inside their pictures.
#pragma once

#include <QPoint>
#include <cstdint>
#include <optional>

#include "ResourceModule.h"

namespace jv {

struct DeskInfoRecord {
  int32_t deskNumber = 0;
  int32_t pictureBase = 0;
  QPoint lampPoint;
  QPoint photoPoint;
  QPoint namePoint;
};

// The record of a theme library; none when it has none or one too short for these values.
std::optional<DeskInfoRecord> ReadDeskInfoRecord(const ResourceModule& theme);

}  // namespace jv
