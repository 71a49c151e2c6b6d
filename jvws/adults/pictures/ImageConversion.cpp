#include "ImageConversion.h"

#include <Magick++.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <mutex>

#include "BmpFile.h"
#include "ColourReduction.h"
#include "DeskStrings.h"
#include "PictureSignature.h"
#include "PrivateTempFolder.h"

namespace jv::pictures {
namespace {

constexpr Magick::MagickSizeType kMaxSide = 16384;
constexpr Magick::MagickSizeType kMaxArea = 128ull * 1024 * 1024;  // pixels
constexpr Magick::MagickSizeType kMaxMemory = 1024ull * 1024 * 1024;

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

// The picture's pixels as red, green and blue bytes, top row first; empty when it cannot be
// read. The library's own copy is gone on return.
std::vector<uint8_t> DecodePicture(const std::string& name, int& width, int& height) {
  Magick::Image image;
  if (!ReadPicture(image, name)) return {};
  if (image.colorSpace() != Magick::GRAYColorspace) image.colorSpace(Magick::sRGBColorspace);
  width = int(image.columns());
  height = int(image.rows());
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  image.write(0, 0, size_t(width), size_t(height), "RGB", Magick::CharPixel, rgb.data());
  return rgb;
}

bool WriteBitmap(const QString& path, const ReducedPicture& picture) {
  const std::vector<uint8_t> bmp = encodeBmp(picture.info, picture.bits);
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(reinterpret_cast<const char*>(bmp.data()), qint64(bmp.size())) ==
             qint64(bmp.size()) &&
         file.flush();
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
    // The library only decodes; the reduction to 256 colours is ours, many times faster.
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = DecodePicture(name, width, height);
    if (!rgb.empty()) {
      const ReducedPicture reduced = ReduceColours(rgb, width, height);
      output = ReserveBitmapFile();
      if (!output.isEmpty() && !WriteBitmap(output, reduced)) {
        QFile::remove(output);
        output.clear();
      }
    }
  } catch (const Magick::Exception&) {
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
