/*
 * Puts the process-wide graphics state into a known condition around a test and builds picture
 * files byte by byte, so that the readers under test get input whose layout is known exactly. The
 * temporary directory is exported as the data root before a test writes settings or files below
 * it. Pixel rows are passed around top row first; the BMP builder and the DIB reader turn them
 * over at the file boundary, so expected and actual rows compare directly.
 */
#include "GraphicsTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CDDB.h"
#include "DeskPaletteRequest.h"
#include "RegistryStore.h"
#include "ResourceModule.h"

namespace jvtest {

void GraphicsTest::SetUp() {
  ASSERT_TRUE(root_.isValid());
  qputenv("JOYVALE_ROOT", root_.path().toUtf8());
  CDDB::SetStaticPalette(nullptr);
  jv::SetDeskPaletteHandler(nullptr);
  jv::SetCurrentResourceModule(kTestModule);
}

void GraphicsTest::TearDown() {
  // The palette pointer may be that of desk_, a member that dies with the fixture, so it is
  // cleared here before the next test runs.
  CDDB::SetStaticPalette(nullptr);
  jv::SetDeskPaletteHandler(nullptr);
  jv::SetCurrentResourceModule(QString());
  qunsetenv("JOYVALE_ROOT");
}

QString GraphicsTest::rootPath(const QString& relative) const {
  return root_.filePath(relative);
}

void GraphicsTest::setSetting(const std::string& section, const std::string& name,
                              const std::string& value) {
  std::string key = "Software\\Quorly\\Joyvale";
  // An empty section addresses the product key itself; "Sound" would give that key followed by
  // \Sound.
  if (!section.empty()) key += "\\" + section;
  // A failed ASSERT leaves only this helper, so the calling test still runs on.
  ASSERT_EQ(jv::RegistryStore::forDataRoot().setString(jv::Hive::LocalMachine, key, name, value),
            jv::REG_OK);
}

void GraphicsTest::useDeskPalette(const jv::PaletteEntries& entries) {
  desk_.Create(entries);
  CDDB::SetStaticPalette(&desk_);
}

jv::PaletteEntries distinctPalette() {
  jv::PaletteEntries entries{};
  for (int i = 0; i < 256; ++i) {
    // Red alone makes the entries distinct, and blue stays within 2 to 252, so no entry is pure
    // black or white: entry 0 is (0, 255, 2) and entry 255 is (255, 0, 150).
    entries[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t((i * 37) % 251 + 2), 0};
  }
  CDDB::MakeIdentityPal(entries);
  return entries;
}

std::vector<uint8_t> pcxFile(int width, int height, const std::vector<uint8_t>& coded,
                             const jv::PaletteEntries& palette, int bytesPerLine, uint8_t marker) {
  std::vector<uint8_t> out = {10, 5, 1, 8};
  // The corners of a PCX window are inclusive, hence width - 1 and height - 1. These six words end
  // at offset 16.
  for (int field : {0, 0, width - 1, height - 1, 72, 72}) jv::appendLe16(out, uint16_t(field));
  // Zeros fill the header up to offset 65, where the plane count belongs; the line length follows
  // at 66.
  out.resize(65, 0);
  out.push_back(1);
  jv::appendLe16(out, uint16_t(bytesPerLine < 0 ? width : bytesPerLine));
  out.resize(128, 0);
  out.insert(out.end(), coded.begin(), coded.end());
  // The marker lands 769 bytes before the end of the file, one byte ahead of the 256 × 3 palette
  // bytes.
  out.push_back(marker);
  for (const jv::PaletteEntry& e : palette) out.insert(out.end(), {e.red, e.green, e.blue});
  return out;
}

std::vector<uint8_t> bmpFile(const TestBmp& layout) {
  const size_t stride = jv::dibStride(layout.width, layout.bitCount);
  const bool core = layout.headerSize == 12;
  const size_t entryBytes = core ? 3 : 4;
  const bool masksAfterHeader = layout.compression == 3 && layout.headerSize == 40;
  const size_t tableOffset = 14 + size_t(layout.headerSize) + (masksAfterHeader ? 12 : 0);
  // With a 40-byte header and 256 colours the bits start at 14 + 40 + 1024 = 1078; with the core
  // header, at 14 + 12 + 768 = 794.
  const size_t bitsOffset = tableOffset + entryBytes * layout.colors.size();

  std::vector<uint8_t> out = {'B', 'M'};
  jv::appendLe32(out, uint32_t(bitsOffset + stride * size_t(layout.height)));
  jv::appendLe32(out, 0);
  jv::appendLe32(out, uint32_t(bitsOffset));
  jv::appendLe32(out, uint32_t(layout.headerSize));
  if (core) {
    jv::appendLe16(out, uint16_t(layout.width));
    jv::appendLe16(out, uint16_t(layout.height));
    jv::appendLe16(out, 1);
    jv::appendLe16(out, uint16_t(layout.bitCount));
  } else {
    jv::appendLe32(out, uint32_t(layout.width));
    jv::appendLe32(out, uint32_t(layout.topDown ? -layout.height : layout.height));
    jv::appendLe16(out, 1);
    jv::appendLe16(out, uint16_t(layout.bitCount));
    jv::appendLe32(out, layout.compression);
    for (int field = 0; field < 3; ++field) jv::appendLe32(out, 0);  // size, resolution
    jv::appendLe32(out, layout.colorsUsed);
    jv::appendLe32(out, 0);
    // The masks are written at offset 54 whatever the header size, which is both the place after a
    // 40-byte header and the mask fields' place inside a longer one.
    for (uint32_t mask : layout.masks) jv::appendLe32(out, mask);  // V4 and V5 keep them here
  }
  // This pads a long header with zeros, and for a 40-byte header without bit fields it cuts the 12
  // mask bytes off again, from 66 back to 54.
  out.resize(tableOffset, 0);
  for (const jv::RgbQuad& c : layout.colors) {
    out.insert(out.end(), {c.blue, c.green, c.red});
    if (!core) out.push_back(c.reserved);
  }

  for (int i = 0; i < layout.height; ++i) {
    // Bottom-up storage takes the last row first: with a height of 3, i = 0 writes rows[2].
    const std::vector<uint32_t>& row =
        layout.rows[size_t(layout.topDown ? i : layout.height - 1 - i)];
    std::vector<uint8_t> bytes(stride, 0);
    for (int x = 0; x < layout.width; ++x) {
      const uint32_t v = row[size_t(x)];
      switch (layout.bitCount) {
        case 1:
        case 2:
        case 4: {
          const int perByte = 8 / layout.bitCount;
          // The leftmost pixel takes the highest bits: at 4 bits x = 0 shifts by 4 and x = 1 by 0.
          // An index too large for its bits would spill into its left neighbour.
          bytes[size_t(x / perByte)] |=
              uint8_t(v << ((perByte - 1 - x % perByte) * layout.bitCount));
          break;
        }
        case 8:
          bytes[size_t(x)] = uint8_t(v);
          break;
        case 16:
          bytes[size_t(2 * x)] = uint8_t(v), bytes[size_t(2 * x + 1)] = uint8_t(v >> 8);
          break;
        case 24:
          // The low byte goes first, so 0xRRGGBB is stored as blue, green, red.
          bytes[size_t(3 * x)] = uint8_t(v), bytes[size_t(3 * x + 1)] = uint8_t(v >> 8),
                           bytes[size_t(3 * x + 2)] = uint8_t(v >> 16);
          break;
        default:
          for (int b = 0; b < 4; ++b) bytes[size_t(4 * x + b)] = uint8_t(v >> (8 * b));
      }
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

void writeFile(const QString& path, const std::vector<uint8_t>& bytes) {
  writeFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

void writeFile(const QString& path, const QByteArray& bytes) {
  // Missing parent folders are created, so tests can name deep paths directly.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

std::vector<uint8_t> readFile(const QString& path) {
  QFile file(path);
  // A file that can't be opened gives the same empty vector as an empty file.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return std::vector<uint8_t>(data.begin(), data.end());
}

std::vector<std::vector<uint8_t>> dibRows(const jv::BitmapInfo& info,
                                          const std::vector<uint8_t>& bits) {
  const size_t stride = jv::dibStride(info.width, 8);
  std::vector<std::vector<uint8_t>> rows;
  // The bits are read bottom-up, and padding beyond the width is left out. A negative height gives
  // no rows, so this suits bottom-up DIBs only.
  for (int y = info.height - 1; y >= 0; --y) {
    const uint8_t* row = bits.data() + size_t(y) * stride;
    rows.emplace_back(row, row + info.width);
  }
  return rows;
}

std::vector<std::vector<uint8_t>> imageRows(const QImage& indexed) {
  std::vector<std::vector<uint8_t>> rows;
  for (int y = 0; y < indexed.height(); ++y) {
    // QImage pads its scan lines, so each row is fetched by itself; one byte per pixel is assumed.
    const uchar* row = indexed.constScanLine(y);
    rows.emplace_back(row, row + indexed.width());
  }
  return rows;
}

}  // namespace jvtest
