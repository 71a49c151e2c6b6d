#include "ImageConversion.h"

#include <Magick++.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <mutex>

#include "DeskStrings.h"
#include "PictureSignature.h"
#include "PrivateTempFolder.h"

namespace jv::pictures {
namespace {

constexpr Magick::MagickSizeType kMaxSide = 16384;
constexpr Magick::MagickSizeType kMaxArea = 128ull * 1024 * 1024;  // pixels
constexpr Magick::MagickSizeType kMaxMemory = 1024ull * 1024 * 1024;
constexpr size_t kColours = 256;

// The library starts once per process, with its limits; no picture may spill to disk.
void StartPictureLibrary() {
  static std::once_flag started;
  std::call_once(started, [] {
    Magick::InitializeMagick(nullptr);
    Magick::ResourceLimits::width(kMaxSide);
    Magick::ResourceLimits::height(kMaxSide);
    Magick::ResourceLimits::area(kMaxArea);
    Magick::ResourceLimits::memory(kMaxMemory);
    Magick::ResourceLimits::map(kMaxMemory);
    Magick::ResourceLimits::disk(0);
  });
}

// "png:/path/picture.png": the reader forced; empty for a file of no known format.
std::string ForcedName(const QString& path) {
  const QString reader = ReaderForFile(path);
  if (reader.isEmpty()) return {};
  return (reader + QLatin1Char(':') + path).toStdString();
}

bool IsBmpOrPcx(const QString& path) {
  const QString extension = path.section(QLatin1Char('.'), -1).toLower();
  return path.contains(QLatin1Char('.')) &&
         (extension == QLatin1String("bmp") || extension == QLatin1String("pcx"));
}

// Reads the picture; a damaged file (which its reader only warns of) counts as unreadable,
// other warnings (an odd colour profile) do not.
bool ReadPicture(Magick::Image& image, const std::string& name) {
  try {
    image.read(name);
  } catch (const Magick::WarningCorruptImage&) {
    return false;
  } catch (const Magick::Warning&) {
  } catch (const Magick::Exception&) {
    return false;
  }
  return image.isValid() && image.columns() > 0 && image.rows() > 0;
}

}  // namespace

QString ConvertImageToBitmap(const QString& path) {
  if (IsBmpOrPcx(path)) return path;
  const std::string name = ForcedName(path);
  if (name.empty()) return {};
  StartPictureLibrary();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString output;
  try {
    Magick::Image image;
    if (ReadPicture(image, name)) {
      // A picture of up to 256 colours comes with its colour map; any other (a photo) tells
      // no count and is reduced, which counting its colours first would only slow down.
      if (image.classType() != Magick::PseudoClass || image.colorMapSize() > kColours) {
        image.quantizeColors(kColours);
        image.quantizeTreeDepth(0);
        image.quantizeDither(true);
        image.quantize();
      }
      // 8 bits a pixel with the colour table, rows not run-length coded.
      image.type(Magick::PaletteType);
      image.compressType(Magick::NoCompression);
      output = ReserveBitmapFile();
      if (!output.isEmpty()) image.write("bmp3:" + output.toStdString());
    }
  } catch (const Magick::Exception&) {
    if (!output.isEmpty()) QFile::remove(output);
    output.clear();
  }
  QApplication::restoreOverrideCursor();
  return output;
}

std::optional<QSize> PingPictureSize(const QString& path) {
  const std::string name = ForcedName(path);
  if (name.empty()) return std::nullopt;
  StartPictureLibrary();
  try {
    Magick::Image image;
    image.ping(name);
    return QSize(int(image.columns()), int(image.rows()));
  } catch (const Magick::Error&) {
    return std::nullopt;
  } catch (const Magick::Warning&) {
    return std::nullopt;
  }
}

bool IsLargePicture(QSize size, uint64_t physicalMemory) {
  const int columns = size.width(), rows = size.height();
  return (physicalMemory <= 0x1000000ull && (columns > 640 || rows > 480)) ||
         (columns > 1280 && rows > 960) || columns > 3200 || rows > 2400;
}

uint64_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
}

bool ConfirmLargeImage(const QString& path, QWidget* parent) {
  const std::optional<QSize> size = PingPictureSize(path);
  if (!size || !IsLargePicture(*size, PhysicalMemory())) return true;
  return QMessageBox::question(parent, QString::fromStdString(DeskString(IDS_PRODUCT_NAME)),
                               QString::fromStdString(DeskString(IDS_LARGE_PICTURE)),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace jv::pictures
