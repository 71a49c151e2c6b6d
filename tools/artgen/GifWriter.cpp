/*
 * Turns an indexed picture into GIF bytes held in one string: header, colour table, optional
 * transparency block, image data, trailer. The codes are fixed in width, so a plain bit packer
 * takes the place of an LZW string table, at the price of larger output.
 */
#include "GifWriter.h"

#include <stdexcept>
#include <string>

namespace artgen {
namespace {

void put16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Packs codes of a fixed width into bytes, least significant bit first.
class BitPacker {
 public:
  explicit BitPacker(int width) : width_(width) {}
  // Fewer than eight bits are left over between calls, so a code of up to nine bits fits the
  // buffer easily.
  void add(int code) {
    buffer_ |= static_cast<unsigned>(code) << bits_;
    bits_ += width_;
    while (bits_ >= 8) {
      bytes_ += static_cast<char>(buffer_ & 0xFF);
      buffer_ >>= 8;
      bits_ -= 8;
    }
  }
  // Call it once, after the last code; the unused high bits of the final byte are zero.
  std::string finish() {
    if (bits_ > 0) bytes_ += static_cast<char>(buffer_ & 0xFF);
    return bytes_;
  }

 private:
  int width_;
  unsigned buffer_ = 0;
  int bits_ = 0;
  std::string bytes_;
};

}  // namespace

std::vector<uint8_t> encodeGif(const QImage& indexed, int transparent) {
  if (indexed.format() != QImage::Format_Indexed8) throw std::runtime_error("GIF needs 8 bits");
  const QList<QRgb> colours = indexed.colorTable();
  int depth = 1;  // colour table of 2^depth entries
  while ((1 << depth) < colours.size()) ++depth;
  // GIF allows no code size below 2, even for two colours. With five colours depth is 3, clear is
  // 8, the end code 9, and codes take four bits.
  const int minimumCodeSize = depth < 2 ? 2 : depth;
  const int clear = 1 << minimumCodeSize;

  std::string out = "GIF89a";
  put16(out, indexed.width());
  put16(out, indexed.height());
  out += static_cast<char>(0x80 | (depth - 1));  // global colour table
  out += '\0';                                   // background
  out += '\0';                                   // aspect
  for (int i = 0; i < (1 << depth); ++i) {
    // The table must hold exactly 2^depth entries, so the spare ones are black.
    QRgb c = i < colours.size() ? colours[i] : 0;
    out += static_cast<char>(qRed(c));
    out += static_cast<char>(qGreen(c));
    out += static_cast<char>(qBlue(c));
  }
  if (transparent >= 0) {
    out += "\x21\xF9\x04\x01";
    put16(out, 0);
    out += static_cast<char>(transparent);
    out += '\0';
  }
  out += ',';
  put16(out, 0);
  put16(out, 0);
  put16(out, indexed.width());
  put16(out, indexed.height());
  out += '\0';
  out += static_cast<char>(minimumCodeSize);

  // A clear code before every second pixel: the decoder's table never grows past one new
  // entry, so the code width stays minimumCodeSize + 1.
  BitPacker packer(minimumCodeSize + 1);
  // Starting at 2 makes the stream open with a clear code.
  int sinceClear = 2;
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* line = indexed.constScanLine(y);
    for (int x = 0; x < indexed.width(); ++x) {
      if (sinceClear == 2) {
        packer.add(clear);
        sinceClear = 0;
      }
      packer.add(line[x]);
      ++sinceClear;
    }
  }
  packer.add(clear + 1);  // end of information
  const std::string data = packer.finish();
  // A block's length is one byte: 300 bytes go out as 255 and 45, and a zero length ends the list.
  for (size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    out += static_cast<char>(block.size());
    out += block;
  }
  out += '\0';
  out += ';';
  return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace artgen
