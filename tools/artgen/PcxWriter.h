// Writing 8-bit PCX pictures (version 5, one plane, run-length coded, palette at the end),
// the form the desk reads.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace artgen {

// The PCX file of an 8-bit indexed image with its 256-colour table.
std::vector<uint8_t> encodePcx(const QImage& indexed);

}  // namespace artgen
