// The desk's description of the current desk, handed to every accessory. It crosses library
// boundaries, so its layout is fixed: 80 bytes, 32-bit fields, nothing between them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "LOGFONTA.h"

struct DA_DESKINFO {
  int32_t deskNumber = 0;    // the theme's desk number
  uint32_t pictureBase = 0;  // the theme's first PCX id: an accessory's pictures are base + offset
  int32_t soundBase = 0;     // the theme's first WAVE id: a click sound is base + offset
  int32_t scale = 0;         // the desk's whole-number drawing scale
  LOGFONTA font;             // the desk's font
  int32_t reserved = 0;      // 0
};

static_assert(sizeof(LOGFONTA) == 60);
static_assert(sizeof(DA_DESKINFO) == 80);
static_assert(offsetof(DA_DESKINFO, font) == 16 && offsetof(DA_DESKINFO, reserved) == 76);
