// An 8-bit picture held as a device-independent bitmap: width, height, 256 colours and rows
// of colour indices, each padded to 4 bytes and stored bottom row first. Positions given to it
// count from the top-left corner. The browser's bars draw through such pictures in their
// palette's indices.
#pragma once

#include <QImage>
#include <QString>
#include <span>
#include <vector>

#include "PictureFormats.h"

class QPainter;

namespace jv {

class CDIB {
 public:
  // A blank picture: grey colours, every pixel 0; false when the size is impossible.
  bool Create(int width, int height);
  // The "BITMAP" resource `id` of the program's modules; false, leaving the picture alone,
  // when there is none or it does not read.
  bool LoadResource(int id);
  // A BMP file: any form the graphics library reads (the core header too), brought to 8 bits;
  // false, leaving the picture alone, when the file is short, damaged or missing.
  bool Load(const QString& file);

  // Brings every colour to its nearest colour of `palette`: the pixels take the palette's
  // indices and the colour table becomes the palette (black past its end).
  void MapColorsToPalette(std::span<const Rgb> palette);

  // The pixel at (x, y); null outside the picture.
  uint8_t* PixelAddress(int x, int y);
  const uint8_t* PixelAddress(int x, int y) const;

  // Copies the block of `width` × `height` at (sourceX, sourceY) of this picture to (x, y) of
  // `target`, cut to both pictures; pixels equal to `key`'s low byte are left out unless the
  // key is -1.
  void CopyBits(CDIB& target, int x, int y, int width, int height, int sourceX, int sourceY,
                int key = -1) const;

  // Draws the picture at its size with its colours.
  void Draw(QPainter& painter, int x, int y) const;
  // The picture as an image of its colours.
  QImage Image() const;

  int Width() const { return info_.width; }
  int Height() const { return info_.height; }
  bool IsNull() const { return info_.width == 0; }
  const BitmapInfo& Info() const { return info_; }

 private:
  bool Read(std::span<const uint8_t> bmp);
  size_t Stride() const { return dibStride(info_.width, 8); }

  BitmapInfo info_{0, 0, 8, {}};
  std::vector<uint8_t> bits_;
};

}  // namespace jv
