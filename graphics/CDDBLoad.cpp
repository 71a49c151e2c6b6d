// Loading CDDB pictures from resources and files.
#include <QFile>
#include <string>

#include "BmpFile.h"
#include "CDDB.h"
#include "PcxReader.h"
#include "PictureError.h"
#include "ResourceModule.h"
#include "Resources.h"
#include "WholeFile.h"

using jv::BitmapInfo;
using jv::PictureError;

namespace {

// A view, not a copy: the byte array must outlive the span. The calls below that pass a temporary
// rely on it living until the end of the full expression, that is, until the parser has returned.
std::span<const uint8_t> bytesOf(const QByteArray& data) {
  return {reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())};
}

// A picture file whole: a file on disk is outside input, never read when it is a device or
// a FIFO or larger than the largest picture; a compiled-in resource (":/…") is the program's.
QByteArray readFile(const QString& path) {
  if (path.startsWith(u':')) {
    QFile resource(path);
    if (resource.open(QIODevice::ReadOnly)) return resource.readAll();
  }
  std::string bytes;
  if (jv::ReadWholeFile(path.toStdString(), jv::kMaxPictureFileBytes, &bytes) !=
      jv::WholeFile::kRead) {
    throw PictureError(PictureError::Cause::File,
                       "cannot read " + path.toStdString() + " as a picture file");
  }
  return QByteArray::fromStdString(bytes);
}

// Only the low four bits choose the format, so 0x31 is judged as 1; the bits above them are
// ignored.
unsigned formatOf(unsigned format) {
  format &= 0xF;
  if (format != CDDB::kFormatBmp && format != CDDB::kFormatPcx) {
    throw PictureError(PictureError::Cause::Usage, "unknown picture format");
  }
  return format;
}

}  // namespace

// Passing no pixel buffer reads just the size and colours. Once m_colorTable is fixed, a PCX
// resource yields that table here instead of the picture's own palette.
bool CDDB::UpdatePalette(jv::Palette& palette, const QString& resource, unsigned format) {
  BitmapInfo info;
  try {
    if (formatOf(format) == kFormatPcx) {
      LoadResPcx(resource, &info, nullptr);
    } else {
      LoadResDib(resource, &info, nullptr);
    }
  } catch (const PictureError&) {
    return false;
  }
  return UpdatePalette(palette, info);
}

// The search is in the current resource module, so a caller that wants another library must make
// it current first, as CImage does with a ResourceModuleScope.
QByteArray CDDB::LoadResData(const QString& name, const QString& type) {
  std::optional<QByteArray> data = jv::Resources::dataIn(jv::CurrentResourceModule(), type, name);
  if (!data) {
    throw PictureError(PictureError::Cause::Resource,
                       "no resource " + type.toStdString() + " " + name.toStdString() + " in " +
                           jv::CurrentResourceModule().toStdString());
  }
  return *data;
}

void CDDB::LoadResDib(const QString& name, BitmapInfo* info, std::vector<uint8_t>* bits) {
  const QByteArray data = LoadResData(name, QStringLiteral("DIB"));
  if (!data.startsWith("BM")) {
    throw PictureError(PictureError::Cause::Resource,
                       "resource " + name.toStdString() + " is not a BMP picture");
  }
  const BitmapInfo read = jv::parseBmp(bytesOf(data), ScreenPalette().Entries(), bits);
  // The first 8-bit BMP resource fixes m_colorTable for good as far as these loaders go: later
  // ones leave it alone, and DecodePcx then stops reading the palettes of PCX pictures.
  if (read.bitCount == 8 && !m_colorTableFixed) {
    m_colorTable = read.colors;
    m_colorTableFixed = true;
  }
  if (info) *info = read;
}

void CDDB::LoadResPcx(const QString& name, BitmapInfo* info, std::vector<uint8_t>* bits) {
  DecodePcx(bytesOf(LoadResData(name, QStringLiteral("PCX"))), info, bits);
}

// Unlike LoadResDib, this leaves m_colorTable alone, so a picture from disk cannot fix the
// colours.
void CDDB::LoadFileDib(const QString& path, BitmapInfo* info, std::vector<uint8_t>* bits) {
  const BitmapInfo read = jv::parseBmp(bytesOf(readFile(path)), ScreenPalette().Entries(), bits);
  if (info) *info = read;
}

void CDDB::LoadFilePcx(const QString& path, BitmapInfo* info, std::vector<uint8_t>* bits) {
  DecodePcx(bytesOf(readFile(path)), info, bits);
}

// Either output may be null: `info` receives the size and colours, `bits` the pixels.
void CDDB::DecodePcx(std::span<const uint8_t> pcx, BitmapInfo* info, std::vector<uint8_t>* bits) {
  const jv::PcxHeader header = jv::readPcxHeader(pcx);
  // The picture's own palette is read only when the caller wants colours and none are fixed yet;
  // otherwise `info` keeps the m_colorTable it is given below.
  const bool withPalette = info && !m_colorTableFixed;
  if (info) {
    *info = BitmapInfo{header.width, header.height, uint16_t(header.bitCount), m_colorTable};
    if (withPalette) {
      jv::PaletteEntries entries = jv::readPcxPalette(pcx);
      // The entries are adjusted before they are converted, so `info` and m_colorTable both hold
      // the adjusted colours.
      MakeIdentityPal(entries);
      for (size_t i = 0; i < entries.size(); ++i) info->colors[i] = jv::toRgbQuad(entries[i]);
      m_colorTable = info->colors;
    }
  }
  if (bits) *bits = jv::decodePcxBits(header, jv::pcxCodedData(pcx, withPalette));
}

// The picture is decoded into locals first, so a PictureError from the loading leaves m_bitmap as
// it was; it passes to the caller.
void CDDB::Create(const QString& resource, unsigned format) {
  BitmapInfo info;
  std::vector<uint8_t> bits;
  if (formatOf(format) == kFormatPcx) {
    LoadResPcx(resource, &info, &bits);
  } else {
    LoadResDib(resource, &info, &bits);
  }
  CreateDDBFromDIB(m_bitmap, info, bits);
}

// Numbered resources are looked up by their decimal name: 1000 becomes "1000".
void CDDB::Create(unsigned resourceId, unsigned format) {
  Create(QString::number(resourceId), format);
}

void CDDB::Read(const QString& path, unsigned format) {
  BitmapInfo info;
  std::vector<uint8_t> bits;
  if (formatOf(format) == kFormatPcx) {
    LoadFilePcx(path, &info, &bits);
  } else {
    LoadFileDib(path, &info, &bits);
  }
  CreateDDBFromDIB(m_bitmap, info, bits);
}
