// Pictures imported from files, through the picture library (ImageMagick). Every file is
// untrusted: only BMP, GIF, JPEG, PNG and PCX files are read, each by the reader its leading
// bytes name (PictureSignature.h); limits on the picture's sides (16384 pixels), area,
// memory and disk are set before anything is read, and a picture beyond them is refused as an
// unreadable one is.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

namespace jv::pictures {

// The path of a BMP or PCX file to read for the picture file `path`: a ".bmp" or ".pcx" file
// itself; any other is converted, reduced to 256 colours with dithering when it has more (or
// does not tell), into an 8-bit BMP file with its colour table in the private folder
// (PrivateTempFolder.h). Empty when the file cannot be read or the result cannot be written;
// then no file is left behind.
QString ConvertImageToBitmap(const QString& path);

// The picture's size without reading its pixels; nothing when it cannot be read.
std::optional<QSize> PingPictureSize(const QString& path);

// Whether importing a picture of `size` may make the computer slow for a while, with
// `physicalMemory` bytes of memory.
bool IsLargePicture(QSize size, uint64_t physicalMemory);
// The computer's physical memory in bytes.
uint64_t PhysicalMemory();
// False when the picture is large and the adult, asked, declines to import it.
bool ConfirmLargeImage(const QString& path, QWidget* parent);

}  // namespace jv::pictures
