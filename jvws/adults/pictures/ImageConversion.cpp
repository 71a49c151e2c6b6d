/*
 * Converts picture files to 8-bit bitmaps and decides when a picture is large enough to ask about.
 * Conversion decodes with ImageMagick, reduces the colours row by row and writes a reserved
 * temporary file, whose path is the result; an empty path reports failure. The size check only
 * pings the file, so it can run before any decoding. Both routes force the reader through
 * ForcedName and start the library before using it.
 */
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
// Tighter than the side limit for squarish pictures: 16384 × 16384 would be 268,435,456 pixels,
// twice this.
constexpr Magick::MagickSizeType kMaxArea = 128ull * 1024 * 1024;  // pixels
constexpr Magick::MagickSizeType kMaxMemory = 1024ull * 1024 * 1024;

// The library starts once per process, with its limits; no picture may spill to disk.
void StartPictureLibrary() {
  static std::once_flag started;
  // Concurrent first calls wait for one initialisation. The limits follow InitializeMagick, which
  // sets up the library's own defaults.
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
  // The prefix stops the library from choosing a reader by itself. Both callers give up on an
  // empty name before starting the library.
  const QString reader = ReaderForFile(path);
  if (reader.isEmpty()) return {};
  return (reader + QLatin1Char(':') + path).toStdString();
}

bool IsBmpOrPcx(const QString& path) {
  const QString extension = path.section(QLatin1Char('.'), -1).toLower();
  // Without this test a file named just "bmp" would pass, since section returns the whole text
  // when there is no dot.
  return path.contains(QLatin1Char('.')) &&
         (extension == QLatin1String("bmp") || extension == QLatin1String("pcx"));
}

// Reads the picture; a damaged file (which its reader only warns of) counts as unreadable,
// other warnings (an odd colour profile) do not.
bool ReadPicture(Magick::Image& image, const std::string& name) {
  // The handlers must go from specific to general, as WarningCorruptImage is itself a Warning. A
  // tolerated warning falls through to the size test below.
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

// The picture read by the library, reduced to 256 colours; its pixels are taken a row at a
// time from the library's own copy.
ReducedPicture ReducePicture(Magick::Image& image) {
  // The row reader takes the channels as red, green and blue; a CMYK picture would otherwise pass
  // its ink amounts as colours.
  if (image.colorSpace() != Magick::GRAYColorspace) image.colorSpace(Magick::sRGBColorspace);
  const int width = int(image.columns());
  return ReduceColours(width, int(image.rows()), [&image, width](int y, uint8_t* rgb) {
    // The library may reuse this row at the next request, so it is copied out at once. Rows can be
    // asked for a second time for dithering, so the image must outlive ReduceColours.
    const Magick::PixelPacket* pixel = image.getConstPixels(0, y, size_t(width), 1);
    // The exception passes through ReduceColours to the handler in ConvertImageToBitmap.
    if (!pixel) throw Magick::ErrorCache("picture row unavailable");
    for (int x = 0; x < width; ++x, ++pixel, rgb += 3) {
      rgb[0] = MagickCore::ScaleQuantumToChar(pixel->red);
      rgb[1] = MagickCore::ScaleQuantumToChar(pixel->green);
      rgb[2] = MagickCore::ScaleQuantumToChar(pixel->blue);
    }
  });
}

bool WriteBitmap(const QString& path, const ReducedPicture& picture) {
  const std::vector<uint8_t> headers = encodeBmpHeaders(picture.info, picture.bits.size());
  QFile file(path);
  const auto write = [&file](const std::vector<uint8_t>& bytes) {
    return file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
           qint64(bytes.size());
  };
  // The chain stops at the first failure, and a short write counts as one. The flush brings out
  // errors still held in the buffer; the caller removes a partial file.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && write(headers) &&
         write(picture.bits) && file.flush();
}

}  // namespace

QString ConvertImageToBitmap(const QString& path) {
  if (IsBmpOrPcx(path)) return path;
  const std::string name = ForcedName(path);
  if (name.empty()) return {};
  StartPictureLibrary();
  // Override cursors stack, so the paths below must all reach the restore at the end.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString output;
  try {
    // The library only decodes; the reduction to 256 colours is ours, many times faster.
    Magick::Image image;
    if (ReadPicture(image, name)) {
      const ReducedPicture reduced = ReducePicture(image);
      image = Magick::Image();  // its pixels are no longer needed
      // Reserved only once the pixels are ready, so an unreadable picture leaves no temporary file
      // behind.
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
    // Ping reads the size without decoding the pixels. Here any warning means an unknown size,
    // stricter than ReadPicture.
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
  // With 16 MiB of memory or less, passing 640 or 480 is enough. Otherwise both 1280 and 960 must
  // be passed, or one of the outer limits: 1300 × 900 is not large, 1300 × 1000 and 3300 × 100
  // are.
  return (physicalMemory <= 0x1000000ull && (columns > 640 || rows > 480)) ||
         (columns > 1280 && rows > 960) || columns > 3200 || rows > 2400;
}

uint64_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  // The factors are widened before multiplying so that a 32-bit long cannot overflow. An unknown
  // amount gives 0, which IsLargePicture treats as little memory, so 800 × 600 then counts as
  // large.
  return pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
}

bool ConfirmLargeImage(const QString& path, QWidget* parent) {
  const std::optional<QSize> size = PingPictureSize(path);
  // An unknown size raises no question; whether the file can be read is left to the loading step.
  if (!size || !IsLargePicture(*size, PhysicalMemory())) return true;
  return QMessageBox::question(parent, QString::fromStdString(DeskString(IDS_PRODUCT_NAME)),
                               QString::fromStdString(DeskString(IDS_LARGE_PICTURE)),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace jv::pictures
