/*
 * Converts between bottom-up 8-bit DIBs and top-down indexed QImages, and makes, holds and writes
 * one such image per object. One desk palette, shared by all objects, steers the colours: once it
 * is set and created, conversions in both directions match pixels to it, and until then pictures
 * keep their own colours. It is consulted at each conversion, so a picture made earlier keeps the
 * table it was made with. The Create methods build a local image and hand it to Attach, which
 * takes it only while the object is empty. Write chains CreateDIBFromDDB, the BMP encoder and an
 * atomic file replacement.
 */
#include "CDDB.h"

#include <QIcon>
#include <QPixmap>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "AtomicFile.h"
#include "BmpFile.h"
#include "ColorMatcher.h"
#include "PictureError.h"

using jv::BitmapInfo;
using jv::PictureError;

jv::Palette* CDDB::m_sppal = nullptr;
std::array<jv::RgbQuad, 256> CDDB::m_colorTable{};
bool CDDB::m_colorTableFixed = false;

namespace {

// The 20 colours a 256-colour display keeps for itself, at 0 to 9 and 246 to 255.
constexpr std::array<jv::PaletteEntry, 20> kStaticColors = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

// Palette entries 39 and 10 hold the transparent colour; pictures keep it at 10.
constexpr uint8_t kTransparentIndex = 10;
constexpr uint8_t kTransparentTwin = 39;

// A palette that was handed over but not yet created counts as none.
bool hasDeskPalette(const jv::Palette* palette) {
  return palette && palette->IsCreated();
}

// Order matters: callers use the position of the nearest colour as a palette index.
std::vector<jv::Rgb> colorsOf(const jv::PaletteEntries& entries) {
  std::vector<jv::Rgb> colors;
  for (const jv::PaletteEntry& e : entries) colors.push_back(jv::toRgb(e));
  return colors;
}

}  // namespace

// Only the address is kept and nothing here frees it, so the palette must outlive its use by
// pictures, or be replaced by null first.
void CDDB::SetStaticPalette(jv::Palette* palette) {
  m_sppal = palette;
}

jv::Palette* CDDB::GetThePalette() {
  return m_sppal;
}

const jv::Palette& CDDB::ScreenPalette() {
  if (hasDeskPalette(m_sppal)) return *m_sppal;
  // Built on the first call that finds no desk palette and kept until the process ends, so the
  // returned reference stays valid. Later calls may answer with the desk palette instead.
  static const jv::Palette standard = [] {
    jv::PaletteEntries entries{};
    MakeIdentityPal(entries);
    jv::Palette palette;
    palette.Create(entries);
    return palette;
  }();
  return standard;
}

void CDDB::MakeIdentityPal(jv::PaletteEntries& entries) {
  for (size_t i = 0; i < 10; ++i) {
    entries[i] = kStaticColors[i];
    // The second half of the list goes to the top end: colour 10 lands at 246 and colour 19 at
    // 255.
    entries[246 + i] = kStaticColors[10 + i];
  }
  // Only the flags change here; the colours at 10 to 245 stay as the caller set them.
  for (size_t i = 10; i < 246; ++i) entries[i].flags = jv::kPaletteEntryFree;
}

bool CDDB::UpdatePalette(jv::Palette& palette, const BitmapInfo& info) {
  if (info.bitCount != 8) return false;
  jv::PaletteEntries entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const jv::RgbQuad& c = info.colors[i];
    entries[i] = {c.red, c.green, c.blue, 0};
  }
  // This must follow the copy, since it overwrites the picture's own colours at 0 to 9 and 246 to
  // 255.
  MakeIdentityPal(entries);
  if (palette.IsCreated()) return palette.SetEntries(0, entries);
  palette.Create(entries);
  return true;
}

const std::array<jv::RgbQuad, 256>& CDDB::SharedColorTable() {
  return m_colorTable;
}

bool CDDB::IsColorTableFixed() {
  return m_colorTableFixed;
}

void CDDB::CreateDDBFromDIB(QImage& bitmap, const BitmapInfo& info, std::span<const uint8_t> bits) {
  if (!bitmap.isNull()) throw PictureError(PictureError::Cause::Usage, "bitmap already made");
  const size_t stride = jv::dibStride(info.width, 8);
  // The size test needs whole padded rows: a picture 5 wide and 2 high has stride 8 and needs 16
  // bytes, not 10.
  if (info.bitCount != 8 || info.width < 1 || info.width > jv::kMaxPictureSide || info.height < 1 ||
      info.height > jv::kMaxPictureSide || bits.size() < stride * size_t(info.height)) {
    throw PictureError(PictureError::Cause::InvalidFile, "not a whole 8-bit picture");
  }
  QImage made(info.width, info.height, QImage::Format_Indexed8);
  if (made.isNull()) throw PictureError(PictureError::Cause::Memory, "cannot make the bitmap");

  // On the desk palette each colour takes its nearest desk colour; without it the picture
  // keeps its own colours.
  std::array<uint8_t, 256> index;
  QList<QRgb> table;
  if (hasDeskPalette(m_sppal)) {
    jv::ColorMatcher desk(colorsOf(m_sppal->Entries()));
    // Matching the 256 table colours once leaves a plain lookup for each pixel.
    for (size_t i = 0; i < index.size(); ++i) index[i] = desk.nearest(jv::toRgb(info.colors[i]));
    table = m_sppal->ColorTable();
  } else {
    for (size_t i = 0; i < index.size(); ++i) {
      index[i] = uint8_t(i);
      table.append(jv::toRgb(info.colors[i]));
    }
  }
  made.setColorTable(table);
  for (int y = 0; y < info.height; ++y) {
    // DIB rows run bottom-up and QImage rows top-down: at height 3, image row 0 reads DIB row 2.
    const uint8_t* in = bits.data() + size_t(info.height - 1 - y) * stride;
    uchar* out = made.scanLine(y);
    for (int x = 0; x < info.width; ++x) out[x] = index[in[x]];
  }
  // Assigned last, so a failure above leaves the caller's bitmap empty.
  bitmap = made;
}

void CDDB::CreateDIBFromDDB(const QImage& bitmap, BitmapInfo& info, std::vector<uint8_t>* bits) {
  if (bitmap.isNull()) throw PictureError(PictureError::Cause::Usage, "no bitmap");
  if (bitmap.format() != QImage::Format_Indexed8) {
    throw PictureError(PictureError::Cause::Usage, "not an 8-bit picture");
  }
  info = BitmapInfo{bitmap.width(), bitmap.height(), 8, {}};
  const QList<QRgb> table = bitmap.colorTable();
  // A QImage table may hold fewer than 256 colours, so both limits are needed.
  for (int i = 0; i < table.size() && i < 256; ++i) {
    info.colors[size_t(i)] = {uint8_t(qBlue(table[i])), uint8_t(qGreen(table[i])),
                              uint8_t(qRed(table[i])), 0};
  }

  std::array<uint8_t, 256> index;
  for (size_t i = 0; i < index.size(); ++i) index[i] = uint8_t(i);
  if (hasDeskPalette(m_sppal)) {
    jv::ColorMatcher desk(colorsOf(m_sppal->Entries()));
    for (size_t i = 0; i < index.size(); ++i) {
      index[i] = desk.nearest(jv::toRgb(info.colors[i]));
      // Both entries show the same colour, so a match may land on either. Folding 39 into 10
      // leaves one index to test for transparency.
      if (index[i] == kTransparentTwin) index[i] = kTransparentIndex;
    }
    jv::PaletteEntries entries = m_sppal->Entries();
    MakeIdentityPal(entries);
    // The picture's own colours are replaced only after the loop above has matched them; doing
    // this earlier would match the desk palette against itself.
    for (size_t i = 0; i < entries.size(); ++i) info.colors[i] = jv::toRgbQuad(entries[i]);
  }
  // The colours are already final here, so a caller without a bits vector gets the complete info.
  if (!bits) return;

  const size_t stride = jv::dibStride(info.width, 8);
  bits->assign(stride * size_t(info.height), 0);
  for (int y = 0; y < info.height; ++y) {
    const uchar* in = bitmap.constScanLine(y);
    // The same flip as in CreateDDBFromDIB, now from image row to DIB row.
    uint8_t* out = bits->data() + size_t(info.height - 1 - y) * stride;
    for (int x = 0; x < info.width; ++x) out[x] = index[in[x]];
  }
}

// An occupied object must be emptied with DeleteObject first. A null image is reported as a memory
// failure, which lets callers pass on what they made without testing it.
void CDDB::Attach(QImage bitmap) {
  if (!m_bitmap.isNull()) throw PictureError(PictureError::Cause::Usage, "bitmap already made");
  if (bitmap.isNull()) throw PictureError(PictureError::Cause::Memory, "cannot make the bitmap");
  m_bitmap = bitmap;
}

void CDDB::Create(QSize size) {
  QImage blank(size, QImage::Format_Indexed8);
  blank.setColorTable(ScreenPalette().ColorTable());
  // Index 0 is black in the standard palette; with a desk palette it is whatever that holds at 0.
  blank.fill(0);
  Attach(blank);
}

void CDDB::Create(const QIcon& icon, jv::ColorRef background) {
  constexpr int kIconSide = 32;
  QImage picture(kIconSide, kIconSide, QImage::Format_Indexed8);
  picture.setColorTable(ScreenPalette().ColorTable());
  jv::RasterDC(&picture).FillSolidRect(picture.rect(), background);
  // The icon's transparent part shows the background, as an icon's mask does.
  const QImage drawn =
      icon.pixmap(kIconSide, kIconSide).toImage().convertToFormat(QImage::Format_ARGB32);
  // The matcher uses the same palette as the picture's colour table, so its answers are valid
  // pixel values.
  jv::ColorMatcher screen(colorsOf(ScreenPalette().Entries()));
  // The pixmap may come out smaller than asked, or null with height 0; what it does not cover
  // keeps the background.
  for (int y = 0; y < std::min(kIconSide, drawn.height()); ++y) {
    for (int x = 0; x < std::min(kIconSide, drawn.width()); ++x) {
      const QRgb pixel = drawn.pixel(x, y);
      // Pixels are taken whole or not at all, without blending: alpha 128 draws the icon's colour,
      // 127 leaves the background.
      if (qAlpha(pixel) >= 128) picture.setPixel(x, y, screen.nearest(pixel));
    }
  }
  Attach(picture);
}

void CDDB::Write(const QString& path) const {
  BitmapInfo info;
  std::vector<uint8_t> bits;
  // An empty object throws here, before the file is touched.
  CreateDIBFromDDB(m_bitmap, info, &bits);
  const std::vector<uint8_t> file = jv::encodeBmp(info, bits);
  // A crash or a full disk leaves the old picture or the new one, never a cut one.
  if (!jv::WriteFileAtomically(
          path.toStdString(),
          std::string_view(reinterpret_cast<const char*>(file.data()), file.size()))) {
    throw PictureError(PictureError::Cause::File,
                       "cannot write " + path.toStdString() + ": " + std::strerror(errno));
  }
}

QSize CDDB::ComputeSize() const {
  return m_bitmap.isNull() ? QSize(0, 0) : m_bitmap.size();
}
